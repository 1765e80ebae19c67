/*
 * Backs the event API: install publishes one Installation, never freed, holding the filter and
 * stderr sink, and each Target resolves its spdlog logger from it on first use. emit builds the
 * message and fields into one string before logging. Span pushes and pops names on a thread-local
 * stack that the line formatter reads.
 */
#include "diag/log.h"

#include <spdlog/logger.h>
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

#include "diag/line.h"
#include "types/text.h"

namespace tarsel::diag {
namespace {

struct Installation {
  Filter filter;
  std::shared_ptr<spdlog::sinks::sink> sink;
};

// Never torn down: events may fire from DDS threads until the process ends.
std::atomic<const Installation*> installation{nullptr};

thread_local std::vector<const char*> spans;

std::shared_ptr<spdlog::logger> logger_named(std::string_view name, const Installation& installed) {
  const std::string key(name);
  // A logger already in spdlog's registry under this name is returned as it is, with its own sinks
  // and level.
  if (auto existing = spdlog::get(key)) return existing;
  // Not registered: spdlog's process-wide set_pattern or drop_all must not reach the SDK's lines.
  auto logger = std::make_shared<spdlog::logger>(key, installed.sink);
  // The cast works because Level's numbers match spdlog's.
  logger->set_level(static_cast<spdlog::level::level_enum>(installed.filter.level_for(name)));
  return logger;
}

void append_field(std::string& line, const Field& field) {
  line += ' ';
  line += field.name;
  line += '=';
  std::visit(
      [&](const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string_view>) {
          line += text::quoted(value);
        } else {
          line += std::to_string(value);
        }
      },
      field.value);
}

}  // namespace

spdlog::logger* Target::logger() {
  const Installation* installed = installation.load(std::memory_order_acquire);
  if (!installed) return nullptr;
  // Before install this returns early without using the once flag, so a call after install still
  // resolves; once resolved, the logger stays fixed.
  std::call_once(resolved_, [&] { logger_ = logger_named(name_, *installed); });
  return logger_.get();
}

bool Target::accepts(Level level) {
  spdlog::logger* logger = this->logger();
  return logger && logger->should_log(static_cast<spdlog::level::level_enum>(level));
}

void emit(Target& target, Level level, std::string_view message, std::span<const Field> fields) {
  if (!target.accepts(level)) return;
  std::string line(message);
  // Each field adds a space, its name, '=' and its value, so "send" with id=7 becomes "send id=7".
  for (const Field& field : fields) append_field(line, field);
  target.logger()->log(static_cast<spdlog::level::level_enum>(level), line);
}

bool Span::enter(const char* name) {
  spans.push_back(name);
  // Returns true so Span's constructor can fold entering into enabled(...) && enter(name).
  return true;
}

void Span::leave() { spans.pop_back(); }

std::span<const char* const> entered_spans() { return spans; }

void install(Filter filter, bool colour) {
  const Level most = filter.max_level();
  auto* fresh = new Installation{std::move(filter), make_stderr_sink(colour)};
  const Installation* expected = nullptr;
  // Only the first caller's Installation is published; a later caller deletes its own and leaves
  // max_level unchanged.
  if (!installation.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) {
    delete fresh;
    return;
  }
  // A thread may see the raised level before the installation; logger() then returns nullptr and
  // the event is dropped.
  detail::max_level.store(most, std::memory_order_release);
}

}  // namespace tarsel::diag
