/*
 * Opens a client of each of six services, waits once, then reads each client's reader and writer
 * matches. For each present service that has one, it calls a read-only getter and times it. Probe
 * hides each client's type behind std::function objects that share ownership of the client, so the
 * clients stay alive through the wait and the calls. A client that cannot be created gives a probe
 * holding its error text, reporting zero matches and having no call.
 */
#include "survey.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <variant>

#include "client/ai.h"
#include "client/light_control.h"
#include "client/loco.h"
#include "client/vision.h"
#include "client/z2_camera.h"
#include "types/robot.h"

namespace tarsel::doctor {
namespace {

// One service's client with its type put away: its table's names, its matches and its getter.
struct Probe {
  std::string_view service;
  std::string_view topic;
  // For a failed client this returns empty matches, so the report shows no service.
  std::function<dds::RpcClient::Matches()> matches;
  std::string_view getter;  // empty when the service has none
  // Left empty when there is no getter or the client failed; survey_services tests it before
  // calling.
  std::function<Result<std::string>()> call;
  std::optional<std::string> failed;
};

// "unknown" when the raw value maps to no enumerator.
template <RobotEnum E> std::string name_or_unknown(std::optional<E> value) {
  return value ? std::string(member_name(*value)) : "unknown";
}

template <class Client> using Getter = Result<std::string> (*)(Client&);

// getter_name is looked up in the client's table, so a name the service lacks does not compile.
template <class Client> Probe open_probe(std::string_view getter_name = {}, Getter<Client> getter = nullptr) {
  Probe probe{.service = Client::api.service, .topic = Client::api.topic, .getter = getter_name};
  // Zero start-up wait, so all six clients are created at once and the single sleep in
  // survey_services covers discovery for all of them.
  auto client = Client::with_startup_wait(Duration::from_secs(0));
  if (!client) {
    probe.failed = client.error().text();
    probe.matches = [] { return dds::RpcClient::Matches{}; };
    return probe;
  }
  // Shared ownership because std::function needs copyable callables, and both lambdas hold the
  // same client.
  std::shared_ptr<Client> shared = *std::move(client);
  probe.matches = [shared] { return shared->matches(); };
  if (getter) probe.call = [shared, getter] { return getter(*shared); };
  return probe;
}

[[nodiscard]] Result<std::string> mode_of(TarselClient& client) {
  TARSEL_ASSIGN_OR_RETURN(const GetModeResponse answer, client.get_mode());
  return "mode " + std::to_string(answer.mode) + " (" + name_or_unknown(answer.mode_enum()) + ")";
}

[[nodiscard]] Result<std::string> detections_of(VisionClient& client) {
  TARSEL_ASSIGN_OR_RETURN(const std::vector<DetectResults> found, client.get_detection_object());
  // Singular only for exactly one: 1 gives "1 detection", 0 gives "0 detections".
  return std::to_string(found.size()) + (found.size() == 1 ? " detection" : " detections");
}

[[nodiscard]] Result<std::string> camera_status_of(Z2CameraClient& client) {
  TARSEL_ASSIGN_OR_RETURN(const Z2CameraGetStatusResponse answer, client.get_status());
  return "status " + std::to_string(answer.status) + " (" + name_or_unknown(answer.status_enum()) + ")";
}

std::vector<Probe> open_probes() {
  std::vector<Probe> probes;
  // This order is the order of the table rows and the JSON services.
  probes.push_back(open_probe<TarselClient>(TarselClient::api["get_mode"].name, &mode_of));
  probes.push_back(open_probe<AiClient>());
  probes.push_back(open_probe<LuiClient>());
  probes.push_back(open_probe<LightControlClient>());
  probes.push_back(open_probe<VisionClient>(VisionClient::api["get_detection_object"].name, &detections_of));
  probes.push_back(open_probe<Z2CameraClient>(Z2CameraClient::api["get_status"].name, &camera_status_of));
  return probes;
}

// A time-out only when the error is an RpcError whose own kind is Timeout.
bool is_timeout(const TarselError& error) {
  const auto* rpc = std::get_if<RpcError>(&error.kind);
  return rpc != nullptr && std::holds_alternative<RpcError::Timeout>(rpc->kind);
}

// Refused or unreadable answers still came back: only a time-out or a failure to send is silence.
bool came_back(const TarselError& error) { return std::holds_alternative<RpcError>(error.kind) && !is_timeout(error); }

// steady_clock, so wall-clock changes do not skew the round trip, which covers failed calls too.
CallOutcome call_getter(const Probe& probe) {
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  const Result<std::string> answer = probe.call();
  const std::chrono::duration<double, std::milli> took = Clock::now() - started;
  CallOutcome outcome{.operation = probe.getter, .round_trip_ms = took.count()};
  if (answer) {
    outcome.answered = true;
    outcome.result = *answer;
  } else {
    // A non-RPC error counts as neither answered nor timed out.
    outcome.answered = came_back(answer.error());
    outcome.timed_out = is_timeout(answer.error());
    outcome.result = answer.error().text();
  }
  return outcome;
}

}  // namespace

// Each probe's matches are read once, after the wait, so a service that announces itself later
// counts as missing. The total time is about wait plus the getters' calls.
std::vector<ServiceReport> survey_services(Duration wait) {
  const std::vector<Probe> probes = open_probes();
  std::this_thread::sleep_for(wait.as_chrono());
  std::vector<ServiceReport> reports;
  for (const Probe& probe : probes) {
    ServiceReport report{
        .service = probe.service, .topic = probe.topic, .matches = probe.matches(), .failed = probe.failed};
    if (report.present() && probe.call) report.call = call_getter(probe);
    reports.push_back(std::move(report));
  }
  return reports;
}

}  // namespace tarsel::doctor
