/*
 * Formats floats, strings and durations as text, and checks or trims UTF-8. One strict decoder,
 * decode, reads one character at a time. quoted, is_valid_utf8 and trim_white_space each loop over
 * it and advance by the step's length, which is never zero, so bad bytes cannot stall a scan.
 * float32 and duration build their text from std::to_chars and std::to_string output.
 */
#include "types/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace tarsel::text {
namespace {

// One step of a strict UTF-8 decode. An invalid step covers the maximal subpart of an
// ill-formed sequence, so a truncated character costs one U+FFFD, as Python's decoder does.
struct Step {
  char32_t code_point;
  std::size_t length;
  bool valid;
};

struct Lead {
  std::size_t length;       // 0 for a byte that cannot start a character
  unsigned char low, high;  // allowed range of the second byte; excludes overlongs,
                            // surrogates and code points above U+10FFFF
};

// Maps each UTF-8 lead byte to its sequence length and the range allowed for the second byte. E0
// and F0 narrow that range against overlong forms, ED against surrogates, and F4 caps the value at
// U+10FFFF. C0, C1 and F5 to FF fall through to length 0.
constexpr Lead lead_of(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// Needs non-empty text. An invalid step ends at the first bad or missing byte: E2 82 followed by
// the end of the text gives length 2 and one U+FFFD, while E2 41 gives length 1 and leaves 41 to
// be decoded next.
Step decode(std::string_view text) {
  const auto first = static_cast<unsigned char>(text[0]);
  if (first < 0x80) return {first, 1, true};
  const Lead lead = lead_of(first);
  if (lead.length == 0) return {0, 1, false};
  // The lead keeps 0x1F, 0x0F or 0x07 payload bits for a 2-, 3- or 4-byte sequence. For example,
  // E2 82 AC builds 0x2, then 0x82, then 0x20AC.
  char32_t code_point = first & (0x7F >> lead.length);
  for (std::size_t i = 1; i < lead.length; ++i) {
    if (i >= text.size()) return {0, i, false};
    const auto byte = static_cast<unsigned char>(text[i]);
    // Only the second byte has a range that depends on the lead; later bytes need only the
    // 10xxxxxx continuation form.
    const bool in_range = i == 1 ? byte >= lead.low && byte <= lead.high : (byte & 0xC0) == 0x80;
    if (!in_range) return {0, i, false};
    code_point = code_point << 6 | (byte & 0x3F);
  }
  return {code_point, lead.length, true};
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string hex(std::uint32_t value) {
  char buffer[8];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, 16).ptr;
  return std::string(buffer, end);
}

void append_escaped(std::string& out, char32_t c, std::string_view bytes) {
  switch (c) {
    case U'"': out += "\\\""; return;
    case U'\\': out += "\\\\"; return;
    case U'\n': out += "\\n"; return;
    case U'\t': out += "\\t"; return;
    case U'\r': out += "\\r"; return;
    case U'\0': out += "\\0"; return;
    default: break;
  }
  const bool control = c <= 0x1F || (c >= 0x7F && c <= 0x9F);
  if (control)
    out += "\\u{" + hex(c) + "}";
  else
    out += bytes;
}

// Lays out "d[.ddd]e±x" (the shortest scientific form) in fixed notation.
std::string fixed_from_scientific(std::string_view scientific) {
  // For example, "1.5e-03" gives digits 15 and point -2, so the result is "0.0015"; "1.2345e+02"
  // gives "123.45"; "1e+20" gives 1 followed by twenty zeros.
  const auto e = scientific.find('e');
  std::string digits(scientific.substr(0, e));
  if (digits.size() > 1) digits.erase(1, 1);  // the decimal point
  auto exponent_text = scientific.substr(e + 1);
  // std::from_chars rejects a leading '+'.
  if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  const int point = exponent + 1;  // digits before the decimal point
  const auto count = static_cast<int>(digits.size());
  if (point <= 0) return "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
  if (point >= count) return digits + std::string(static_cast<std::size_t>(point - count), '0');
  std::string out = digits.substr(0, static_cast<std::size_t>(point));
  out += '.';
  out += std::string_view(digits).substr(static_cast<std::size_t>(point));
  return out;
}

}  // namespace

std::string float32(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // Fixed form of to_chars is not enough: for large values it prefers the exact digits over
  // the shortest ones, so take the shortest digits from the scientific form.
  char buffer[32];
  // Giving no precision asks for the shortest round-trip digits. Formatting only the magnitude
  // lets signbit add the sign once, so -0.0 becomes "-0".
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific).ptr;
  const std::string magnitude = fixed_from_scientific(std::string_view(buffer, end));
  return std::signbit(value) ? "-" + magnitude : magnitude;
}

std::string quoted(std::string_view value) {
  std::string out = "\"";
  for (std::size_t i = 0; i < value.size();) {
    const Step step = decode(value.substr(i));
    if (step.valid)
      append_escaped(out, step.code_point, value.substr(i, step.length));
    else
      out += "\uFFFD";
    i += step.length;
  }
  return out + "\"";
}

std::string duration(Duration value) {
  struct Unit {
    const char* name;
    std::uint32_t nanos;
    int fraction_digits;
  };
  static constexpr Unit units[] = {{"ms", 1'000'000, 6}, {"\u00B5s", 1'000, 3}, {"ns", 1, 0}};
  // The loop keeps moving to the next smaller unit only while whole is zero, recomputing whole and
  // fraction from nanos alone. For example, secs 0 with nanos 1'500'000 stops at 1 ms with
  // fraction 500000, giving "1.5ms".
  std::uint64_t whole = value.secs;
  std::uint32_t fraction = value.nanos;
  Unit unit{"s", 1'000'000'000, 9};
  // Seconds are kept apart because the total in nanoseconds may not fit in 64 bits.
  for (const Unit& smaller : units) {
    if (whole != 0) break;
    unit = smaller;
    whole = value.nanos / smaller.nanos;
    fraction = value.nanos % smaller.nanos;
  }
  std::string out = std::to_string(whole);
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    // Left-pads the remainder to the unit's digit count so inner zeros survive: 50 in ms becomes
    // 000050 and is then trimmed to "1.00005ms". The fraction is always below unit.nanos, so it
    // fits, and in ns it is zero.
    digits.insert(0, static_cast<std::size_t>(unit.fraction_digits) - digits.size(), '0');
    out += '.';
    out += std::string_view(digits).substr(0, digits.find_last_not_of('0') + 1);
  }
  return out + unit.name;
}

bool ascii_iequals(std::string_view a, std::string_view b) {
  constexpr auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // Texts of different lengths compare unequal, and bytes outside A to Z must match exactly.
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

bool is_valid_utf8(std::string_view value) {
  for (std::size_t i = 0; i < value.size();) {
    const Step step = decode(value.substr(i));
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

std::optional<std::string_view> trim_white_space(std::string_view value) {
  // begin stays at size until the first non-space character, so an empty or all-space text yields
  // an empty view. Any invalid byte rejects the whole text.
  std::size_t begin = value.size();
  std::size_t end = value.size();
  for (std::size_t i = 0; i < value.size();) {
    const Step step = decode(value.substr(i));
    if (!step.valid) return std::nullopt;
    if (!is_white_space(step.code_point)) {
      if (begin == value.size()) begin = i;
      end = i + step.length;
    }
    i += step.length;
  }
  return value.substr(begin, end - begin);
}

}  // namespace tarsel::text
