// Reads the input as each wire message; whatever is accepted must survive writing and reading
// back unchanged. The uuid seen without decoding must be the decoded one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "dds/messages.h"

namespace {

using namespace tarsel::dds;

template <class Msg> void check(std::span<const std::uint8_t> input) {
  const auto message = decode<Msg>(input);
  if (!message) return;
  const auto bytes = encode(*message);
  if (bytes.size() != encoded_size(*message)) std::abort();
  const auto again = decode<Msg>(bytes);
  if (!again || !(*again == *message)) std::abort();
}

void check_peeked_uuid(std::span<const std::uint8_t> input) {
  const auto peeked = peek_uuid(input);
  const auto message = decode<RpcRespMsg>(input);
  if (message && (!peeked || *peeked != message->uuid)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  check<RpcReqMsg>(input);
  check<RpcRespMsg>(input);
  check<GripperControl>(input);
  check<LightControlMsg>(input);
  check<SafeMode>(input);
  check_peeked_uuid(input);
  return 0;
}
