#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarsel::diag {

// Numbered as the logging library's levels, so a cast converts between them.
enum class Level : int { trace = 0, debug = 1, info = 2, warn = 3, error = 4, off = 6 };

// Which events pass: comma-separated directives, each a bare level (the fallback for every
// target) or `target=level`. A directive's target covers itself and its `::` descendants; the
// longest matching target wins. Targets no directive covers are off.
class Filter {
 public:
  // nullopt when any directive is malformed or the text holds no directive at all.
  static std::optional<Filter> parse(std::string_view spec);

  Level level_for(std::string_view target) const;
  // The most verbose level any directive enables.
  Level max_level() const;

 private:
  struct Directive {
    std::string target;  // empty for a bare level
    Level level;
  };
  explicit Filter(std::vector<Directive> directives) : directives_(std::move(directives)) {}

  std::vector<Directive> directives_;
};

}  // namespace tarsel::diag
