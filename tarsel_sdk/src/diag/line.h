#pragma once

#include <memory>

namespace spdlog {
class formatter;
namespace sinks {
class sink;
}
}  // namespace spdlog

namespace tarsel::diag {

// One event per line: UTC time stamp with microseconds, level padded to five, thread id, the
// emitting thread's spans, target and colon, then message and fields:
// "2026-12-12T13:24:49.123456Z DEBUG ThreadId(4242) wait_for_future: tarsel_sdk::rpc: send ..."
std::unique_ptr<spdlog::formatter> make_line_formatter(bool colour);

// Standard error, one write(2) per line so lines of different threads never interleave.
std::shared_ptr<spdlog::sinks::sink> make_stderr_sink(bool colour);

}  // namespace tarsel::diag
