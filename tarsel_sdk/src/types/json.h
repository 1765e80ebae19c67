#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The JSON reader's side shared by the answer types: parsing with readable messages.
namespace tarsel::json {

// The whole text as one JSON value; on failure the reader's message, without nlohmann's
// "[json.exception...]" tag.
std::expected<nlohmann::json, std::string> parse(std::string_view text);

// How a value is named in "invalid type" messages: string "ok", integer `5`, null, map, ...
std::string describe(const nlohmann::json& value);

}  // namespace tarsel::json
