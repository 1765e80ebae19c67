/*
 * Parses a comma-separated filter spec into directives and answers, for each event target, which
 * level applies. parse splits on commas, trims each piece, and turns it into either a bare level
 * or a target=level pair, rejecting the whole spec on any bad piece. level_for picks the longest
 * directive target that covers the event's target. max_level gives the most verbose level across
 * all directives, which install stores as the global gate checked before any per-target lookup.
 */
#include "diag/filter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "types/text.h"

namespace tarsel::diag {
namespace {

// The aliases "warning" and "err" map to the same levels as "warn" and "error"; unknown text gives
// nullopt, which makes parse reject the whole spec.
std::optional<Level> parse_level(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, Level>, 8> names{{
      {"trace", Level::trace},
      {"debug", Level::debug},
      {"info", Level::info},
      {"warn", Level::warn},
      {"warning", Level::warn},
      {"error", Level::error},
      {"err", Level::error},
      {"off", Level::off},
  }};
  for (const auto& [name, level] : names) {
    if (text::ascii_iequals(text, name)) return level;
  }
  return std::nullopt;
}

bool is_target_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
         c == '-' || c == '.';
}

std::string_view trim_ascii(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(blanks);
  // Text made only of blanks trims to an empty view, which parse then skips as an empty piece.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A directive's target covers the event's target if equal or an ancestor module of it.
bool covers(std::string_view directive, std::string_view target) {
  // An empty directive target is a bare level, which covers every target.
  if (directive.empty()) return true;
  if (!target.starts_with(directive)) return false;
  // Example: "tarsel_sdk::rpc" covers "tarsel_sdk::rpc" and "tarsel_sdk::rpc::send", but not
  // "tarsel_sdk::rpcx", because the remainder "x" does not start with "::".
  return target.size() == directive.size() || target.substr(directive.size()).starts_with("::");
}

}  // namespace

std::optional<Filter> Filter::parse(std::string_view spec) {
  std::vector<Directive> directives;
  while (!spec.empty()) {
    const auto comma = spec.find(',');
    const std::string_view piece = trim_ascii(spec.substr(0, comma));
    // With no comma left, the rest becomes empty so the loop ends after this piece; empty pieces
    // from ",," or a trailing comma are skipped.
    spec = comma == std::string_view::npos ? std::string_view{} : spec.substr(comma + 1);
    if (piece.empty()) continue;

    const auto eq = piece.find('=');
    const std::string_view target = eq == std::string_view::npos ? "" : piece.substr(0, eq);
    const auto level = parse_level(eq == std::string_view::npos ? piece : piece.substr(eq + 1));
    if (!level) return std::nullopt;
    // The level is checked first, so "a=b=c" fails on its level text "b=c"; the target must then
    // be non-empty and made of letters, digits, '_', ':', '-' or '.', so "=info" and "a b=info"
    // fail.
    if (eq != std::string_view::npos && (target.empty() || !std::ranges::all_of(target, is_target_char))) {
      return std::nullopt;
    }
    directives.push_back({std::string(target), *level});
  }
  if (directives.empty()) return std::nullopt;
  return Filter(std::move(directives));
}

Level Filter::level_for(std::string_view target) const {
  const Directive* best = nullptr;
  for (const auto& d : directives_) {
    // Later directives override earlier ones of the same target.
    if (covers(d.target, target) && (!best || d.target.size() >= best->target.size())) best = &d;
  }
  // Example: with "info,tarsel_sdk::rpc=debug", target "tarsel_sdk::rpc::send" gets debug and
  // "other" gets info; with no bare level, uncovered targets get off.
  return best ? best->level : Level::off;
}

Level Filter::max_level() const {
  Level most = Level::off;
  // Levels rise from trace to off, so the minimum is the most verbose; parse never builds a Filter
  // with no directive.
  for (const auto& d : directives_) most = std::min(most, d.level);
  return most;
}

}  // namespace tarsel::diag
