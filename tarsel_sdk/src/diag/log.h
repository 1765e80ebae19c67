#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <variant>

#include "diag/filter.h"

namespace spdlog {
class logger;
}

// Structured diagnostic events: a target, a level, a message and named fields, written as one
// line to standard error once install() has run. Until then every event site costs one relaxed
// load and one comparison.
namespace tarsel::diag {

namespace detail {
// The most verbose level the installed filter lets through for any target; off until install().
inline std::atomic<Level> max_level{Level::off};
}  // namespace detail

inline bool may_pass(Level level) { return level >= detail::max_level.load(std::memory_order_relaxed); }

// A named event source. Its logger is looked up, or made, on its first enabled event.
class Target {
 public:
  explicit constexpr Target(std::string_view name) : name_(name) {}
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  std::string_view name() const { return name_; }
  bool accepts(Level level);
  spdlog::logger* logger();

 private:
  std::string_view name_;
  std::once_flag resolved_;
  std::shared_ptr<spdlog::logger> logger_;
};

// Text fields are written quoted, numbers plain.
using FieldValue = std::variant<std::string_view, std::int64_t, std::uint64_t>;
struct Field {
  std::string_view name;
  FieldValue value;
};

void emit(Target& target, Level level, std::string_view message, std::span<const Field> fields);

inline bool enabled(Target& target, Level level) { return may_pass(level) && target.accepts(level); }

inline void event(Target& target, Level level, std::string_view message, std::initializer_list<Field> fields = {}) {
  if (may_pass(level)) emit(target, level, message, fields);
}

// While alive, the span's name prefixes every line its thread writes. Entered only when its
// target lets its level through.
class Span {
 public:
  Span(Target& target, Level level, const char* name) : entered_(enabled(target, level) && enter(name)) {}
  ~Span() {
    if (entered_) leave();
  }
  Span(const Span&) = delete;
  Span& operator=(const Span&) = delete;

 private:
  static bool enter(const char* name);
  static void leave();
  bool entered_;
};

// Names of the spans the calling thread is inside, outermost first.
std::span<const char* const> entered_spans();

// Makes every later event pass `filter` and reach standard error, with terminal colours when
// `colour`. A logger the process already registered under a target's name is used as it is.
// The first call wins; later calls change nothing.
void install(Filter filter, bool colour);

}  // namespace tarsel::diag
