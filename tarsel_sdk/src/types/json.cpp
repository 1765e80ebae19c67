/*
 * Names a nlohmann value by its kind for error messages; scalars also show their dumped JSON text,
 * while arrays, objects and binary show only their kind.
 */
#include "types/json.h"

namespace tarsel::json {

std::string describe(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null: return "null";
    // dump() writes the JSON form, so booleans and numbers appear bare inside backticks, and a
    // string keeps its JSON quotes and escapes.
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
