#include "types/json.h"

namespace tarsel::json {
namespace {

std::string without_tag(std::string_view message) {
  // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
  if (message.starts_with("[json.exception.")) {
    if (const auto end = message.find("] "); end != std::string_view::npos) message.remove_prefix(end + 2);
  }
  return std::string(message);
}

}  // namespace

std::expected<nlohmann::json, std::string> parse(std::string_view text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    return std::unexpected(without_tag(error.what()));
  }
}

std::string describe(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null: return "null";
    case Type::boolean: return "boolean `" + value.dump() + "`";
    case Type::number_integer:
    case Type::number_unsigned: return "integer `" + value.dump() + "`";
    case Type::number_float: return "floating point `" + value.dump() + "`";
    case Type::string: return "string " + value.dump();
    case Type::array: return "sequence";
    case Type::object: return "map";
    case Type::binary: return "byte array";
    case Type::discarded: return "nothing";
  }
  return "nothing";
}

}  // namespace tarsel::json
