#pragma once

#include <memory>
#include <string>
#include <utility>

#include "client/operation.h"
#include "dds/rpc.h"
#include "types/duration.h"
#include "types/error.h"
#include "types/expected_macros.h"

namespace tarsel {

// How a service writes a request body from an operation's arguments, each under its parameter's
// name from the table.
enum class BodyStyle {
  // Compact, keys in parameter order, 32-bit floats in their own shortest form.
  in_order,
  // nlohmann::json's: keys sorted, floats widened to double.
  sorted_keys,
};

// What the six service clients share: one RpcClient, the factories and the match test. Derived
// names its table as `api` (the topic comes from it) and keeps only its operations; it may hide
// `body_style` and `assemble` (to build itself with more than the RpcClient).
template <class Derived> class ServiceClient {
 public:
  // Waits 3 s before the first call, so discovery can finish.
  [[nodiscard]] static Result<std::shared_ptr<Derived>> create() {
    return with_options({.service_topic = service_topic()});
  }
  [[nodiscard]] static Result<std::shared_ptr<Derived>> with_startup_wait(Duration startup_wait) {
    return with_options({.service_topic = service_topic(), .startup_wait = startup_wait});
  }
  [[nodiscard]] static Result<std::shared_ptr<Derived>> with_options(dds::RpcClientOptions options) {
    TARSEL_ASSIGN_OR_RETURN(std::shared_ptr<dds::RpcClient> rpc, dds::RpcClient::create(std::move(options)));
    return Derived::assemble(std::move(rpc));
  }

  // Whether the service is matched both ways, so a call made now is heard and answered.
  bool service_matched() const { return rpc_->service_matched(); }
  // How many services' ends are matched now (two of each: two services serve the topic).
  dds::RpcClient::Matches matches() const { return rpc_->matches(); }

 protected:
  static constexpr BodyStyle body_style = BodyStyle::in_order;

  explicit ServiceClient(std::shared_ptr<dds::RpcClient> rpc) : rpc_(std::move(rpc)) {}

  [[nodiscard]] static Result<std::shared_ptr<Derived>> assemble(std::shared_ptr<dds::RpcClient> rpc) {
    return std::shared_ptr<Derived>(new Derived(std::move(rpc)));
  }

  // The operation called Name in Derived's table (a name not in it does not compile), with the
  // arguments as its body under the parameters' names; no arguments send the empty body. Answer
  // is void or the answer's record. Defined in client/request_body.h, which the clients'
  // sources include, so how bodies are written stays out of the installed interface.
  template <OperationName Name, class Answer = void, class... Args>
  [[nodiscard]] Result<Answer> call(const Args&... args);
  // The same with a body the operation writes itself (or the error that keeps it from being sent).
  template <OperationName Name, class Answer = void>
  [[nodiscard]] Result<Answer> call_with_body(Result<std::string> body);

 private:
  static std::string service_topic() { return std::string(Derived::api.topic); }

  std::shared_ptr<dds::RpcClient> rpc_;
};

}  // namespace tarsel
