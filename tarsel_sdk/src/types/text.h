#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "types/duration.h"

// Text forms shared by the error texts, the JSON bodies and the diagnostics.
namespace tarsel::text {

// Shortest decimal text that reads back as the same 32-bit value, never in exponent form and
// without a trailing ".0": 1 -> "1", 0.25 -> "0.25", 1e20 -> "100000000000000000000",
// -0.0 -> "-0"; non-finite values as "NaN", "inf", "-inf".
std::string float32(float value);

// The string in double quotes, with \" \\ \n \t \r \0 and \u{..} (lower-case hex) for other
// control characters. Bytes that are not UTF-8 become U+FFFD.
std::string quoted(std::string_view value);

// In the largest unit of s, ms, µs, ns whose integer part is non-zero ("ns" for zero), with the
// remainder's digits without trailing zeros: "5s", "1.5s", "250ms", "0ns".
std::string duration(Duration value);

// Equal when ASCII letters are compared without regard to case.
bool ascii_iequals(std::string_view a, std::string_view b);

bool is_valid_utf8(std::string_view value);

// Strips Unicode White_Space characters from both ends of a UTF-8 text; nullopt if the text is
// not valid UTF-8.
std::optional<std::string_view> trim_white_space(std::string_view value);

}  // namespace tarsel::text
