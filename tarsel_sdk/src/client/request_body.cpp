/*
 * Turns field lists into JSON request bodies: sorted_body goes through nlohmann::json and
 * in_order_body through the SDK's writer. Each returns a Serialization error in place of text it
 * cannot write.
 */
#include "client/request_body.h"

#include "types/json_reader.h"

namespace tarsel {

Result<std::string> sorted_body(std::initializer_list<SortedField> fields) {
  if (fields.size() == 0) return std::string();
  nlohmann::json object = nlohmann::json::object();
  // A repeated key keeps its last value.
  for (const SortedField& field : fields) object[std::string(field.key)] = field.value;
  try {
    return object.dump();
  } catch (const nlohmann::json::exception& error) {  // a string that is not UTF-8
    return fail(TarselError::Serialization{json::untagged(error.what())});
  }
}

Result<std::string> in_order_body(json::Object entries) {
  if (entries.empty()) return std::string();
  std::expected<std::string, std::string> body = json::write(std::move(entries));
  if (!body) return fail(TarselError::Serialization{std::move(body).error()});
  return *std::move(body);
}

}  // namespace tarsel
