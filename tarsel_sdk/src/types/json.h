#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// How nlohmann's values are named in the readers' messages.
namespace tarsel::json {

// How a value is named in "invalid type" messages: string "ok", integer `5`, null, map, ...
std::string describe(const nlohmann::json& value);

}  // namespace tarsel::json
