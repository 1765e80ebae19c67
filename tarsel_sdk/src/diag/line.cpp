/*
 * Renders each spdlog message as one text line and writes it to standard error. LineFormatter
 * appends the time, level, thread id, spans, target, message and newline into spdlog's buffer,
 * wrapping the styled parts in terminal escape sequences only when colour is on. StderrSink
 * formats into a local buffer and hands the finished line to write_all. The span prefix is read
 * from entered_spans(), so it shows the spans of whichever thread runs the formatter.
 */
#include "diag/line.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string_view>

#include "diag/log.h"

namespace tarsel::diag {
namespace {

constexpr std::string_view reset = "\x1b[0m";
constexpr std::string_view dim = "\x1b[2m";
constexpr std::string_view bold = "\x1b[1m";

struct LevelStyle {
  std::string_view label;  // already padded to five
  std::string_view colour;
};

LevelStyle style_of(spdlog::level::level_enum level) {
  // The cast relies on Level's numbering matching spdlog's; spdlog's critical has no Level case
  // and, like Level::off, falls through to the ERROR style.
  switch (static_cast<Level>(level)) {
    case Level::trace: return {"TRACE", "\x1b[35m"};
    case Level::debug: return {"DEBUG", "\x1b[34m"};
    case Level::info: return {" INFO", "\x1b[32m"};
    case Level::warn: return {" WARN", "\x1b[33m"};
    case Level::error: return {"ERROR", "\x1b[31m"};
    case Level::off: break;
  }
  return {"ERROR", "\x1b[31m"};  // spdlog's critical, which the SDK never emits
}

void append(spdlog::memory_buf_t& dest, std::string_view text) { dest.append(text.data(), text.data() + text.size()); }

void append_time(spdlog::memory_buf_t& dest, spdlog::log_clock::time_point time) {
  using namespace std::chrono;
  // Example: 1.5 s after the epoch gives secs 1 and a remainder of 500000 microseconds, printed as
  // 1970-01-01T00:00:01.500000Z.
  const auto since_epoch = duration_cast<microseconds>(time.time_since_epoch());
  const auto secs = floor<seconds>(since_epoch);
  const time_t t = secs.count();
  tm utc{};
  // gmtime_r fills the caller's tm in UTC rather than a shared static one, so threads can format
  // concurrently.
  gmtime_r(&t, &utc);
  fmt::format_to(std::back_inserter(dest), "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}Z", utc.tm_year + 1900,
                 utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, (since_epoch - secs).count());
}

class LineFormatter final : public spdlog::formatter {
 public:
  explicit LineFormatter(bool colour) : colour_(colour) {}

  void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override {
    const auto level = style_of(msg.level);
    styled(dest, dim, [&] { append_time(dest, msg.time); });
    append(dest, " ");
    styled(dest, level.colour, [&] { append(dest, level.label); });
    append(dest, " ");
    styled(dest, dim, [&] { fmt::format_to(std::back_inserter(dest), "ThreadId({})", msg.thread_id); });
    append(dest, " ");
    // Each span, outermost first, is written bold and followed by a dim colon; the single space
    // after them is added only when at least one span is open.
    for (const char* span : entered_spans()) {
      styled(dest, bold, [&] { append(dest, span); });
      styled(dest, dim, [&] { append(dest, ":"); });
    }
    if (!entered_spans().empty()) append(dest, " ");
    styled(dest, dim, [&] {
      // The logger's name is the event's target, since logger_named creates or finds each logger
      // under that name.
      append(dest, {msg.logger_name.data(), msg.logger_name.size()});
      append(dest, ":");
    });
    append(dest, " ");
    append(dest, {msg.payload.data(), msg.payload.size()});
    append(dest, "\n");
  }

  // A clone keeps the colour choice, so copies format identically.
  std::unique_ptr<spdlog::formatter> clone() const override { return std::make_unique<LineFormatter>(colour_); }

 private:
  template <class Write> void styled(spdlog::memory_buf_t& dest, std::string_view style, Write write) const {
    // With colour off only write runs, so plain lines carry no escape sequences.
    if (colour_) append(dest, style);
    write();
    if (colour_) append(dest, reset);
  }

  bool colour_;
};

class StderrSink final : public spdlog::sinks::base_sink<std::mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    spdlog::memory_buf_t line;
    // base_sink calls sink_it_ with its mutex held, and the whole line is built before the first
    // byte is written.
    formatter_->format(msg, line);
    write_all(std::string_view(line.data(), line.size()));
  }
  // Nothing to flush: each line goes straight to the descriptor with no buffer in between.
  void flush_() override {}

 private:
  static void write_all(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(STDERR_FILENO, bytes.data(), bytes.size());
      // An interrupted write is retried; after a partial write the written bytes are dropped and
      // the loop sends the rest.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // nowhere to report a failing stderr
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }
};

}  // namespace

std::unique_ptr<spdlog::formatter> make_line_formatter(bool colour) { return std::make_unique<LineFormatter>(colour); }

std::shared_ptr<spdlog::sinks::sink> make_stderr_sink(bool colour) {
  auto sink = std::make_shared<StderrSink>();
  sink->set_formatter(make_line_formatter(colour));
  return sink;
}

}  // namespace tarsel::diag
