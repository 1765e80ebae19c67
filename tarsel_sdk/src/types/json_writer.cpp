/*
 * Turns an Item tree into compact JSON text. A private writer walks the tree and appends
 * everything to one string. String escaping and double formatting are handed to nlohmann::json, so
 * those bytes match what nlohmann would write. The walk stops at the first string that is not
 * valid UTF-8, and write() returns that error message with its tag removed. string_text uses the
 * replacing handler instead, so it never fails.
 */
#include "types/json_writer.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "types/json_reader.h"
#include "types/text.h"

namespace tarsel::json {
namespace {

using Json = nlohmann::json;

std::string dump_string(std::string_view value, Json::error_handler_t on_invalid_utf8) {
  // Indent -1 gives single-line output, and ensure_ascii false copies valid UTF-8 bytes unchanged.
  // The handler decides whether invalid UTF-8 throws (strict) or becomes U+FFFD (replace).
  return Json(std::string(value)).dump(-1, ' ', false, on_invalid_utf8);
}

class CompactWriter {
 public:
  // False once a string could not be written; error() then holds the writer's message.
  bool put(const Item& item) {
    // Dispatches on the variant's alternative to the matching put_data overload. Containers
    // recurse back through put, so an error deep in the tree unwinds through every level.
    return std::visit([this](const auto& data) { return put_data(data); }, item.data);
  }

  std::string take() && { return std::move(out_); }
  std::string error() && { return std::move(error_); }

 private:
  bool put_data(std::nullptr_t) { return put_text("null"); }
  bool put_data(bool value) { return put_text(value ? "true" : "false"); }
  bool put_data(std::int64_t value) { return put_text(std::to_string(value)); }
  // Finite floats are formatted as 32-bit values rather than being widened to double. NaN and
  // infinities become null.
  bool put_data(float value) { return put_text(std::isfinite(value) ? text::float32(value) : "null"); }
  bool put_data(double value) { return put_text(double_text(value)); }
  bool put_data(const std::string& value) { return put_string(value); }

  bool put_data(const Item::List& values) {
    out_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) out_ += ',';
      // On failure out_ keeps the partial text. write() discards it and returns only error().
      if (!put(values[i])) return false;
    }
    out_ += ']';
    return true;
  }

  bool put_data(const Item::Object& entries) {
    out_ += '{';
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (i > 0) out_ += ',';
      // Keys go through the same strict escaping as values, so a key that is not UTF-8 fails the
      // whole write as well.
      if (!put_string(entries[i].key)) return false;
      out_ += ':';
      if (!put(entries[i].value)) return false;
    }
    out_ += '}';
    return true;
  }

  bool put_text(std::string_view text) {
    out_ += text;
    return true;
  }

  // nlohmann's escaping, so these bodies escape exactly as the other clients' bodies do.
  bool put_string(const std::string& value) {
    try {
      out_ += dump_string(value, Json::error_handler_t::strict);
      return true;
    } catch (const Json::exception& error) {
      error_ = untagged(error.what());
      return false;
    }
  }

  std::string out_;
  std::string error_;
};

}  // namespace

std::expected<std::string, std::string> write(const Item& item) {
  CompactWriter writer;
  // Both members are moved out of the writer, which is not used after this.
  if (!writer.put(item)) return std::unexpected(std::move(writer).error());
  return std::move(writer).take();
}

std::string double_text(double value) { return Json(value).dump(); }

std::string string_text(std::string_view value) { return dump_string(value, Json::error_handler_t::replace); }

}  // namespace tarsel::json
