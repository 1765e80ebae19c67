#include "types/json_reader.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "types/json_writer.h"

namespace tarsel::json {
namespace {

constexpr std::size_t max_depth = 128;

// What every pass over a text shares: values from nlohmann's events, the depth limit, and
// telling trailing text apart from a value cut short. Pass supplies string, key, put (a
// scalar), open (a container) and close.
template <class Pass> class SaxPass {
 public:
  using json = nlohmann::json;

  bool null() { return pass().put(Value{nullptr}); }
  bool boolean(bool value) { return pass().put(Value{value}); }
  bool number_integer(json::number_integer_t value) { return pass().put(Value{std::int64_t{value}}); }
  bool number_unsigned(json::number_unsigned_t value) { return pass().put(Value{std::uint64_t{value}}); }
  bool number_float(json::number_float_t value, const json::string_t&) { return pass().put(Value{double{value}}); }
  bool start_object(std::size_t) { return pass().open(Value{Value::Object{}}); }
  bool end_object() { return pass().close(); }
  bool start_array(std::size_t) { return pass().open(Value{Value::Array{}}); }
  bool end_array() { return pass().close(); }
  bool binary(nlohmann::json::binary_t&) { return fail("binary values are not JSON"); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    // The parser only complains after a complete value when more text follows it.
    return fail(complete_ ? trailing_characters() : untagged(error.what()));
  }

  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

  const std::string& error() const { return error_; }

 protected:
  std::size_t depth() const { return depth_; }

  bool enter() {
    if (depth_ == max_depth) return fail("recursion limit exceeded");
    ++depth_;
    return true;
  }

  void leave() {
    if (--depth_ == 0) complete_ = true;
  }

  void scalar_done() {
    if (depth_ == 0) complete_ = true;
  }

 private:
  Pass& pass() { return static_cast<Pass&>(*this); }

  std::size_t depth_ = 0;
  bool complete_ = false;
  std::string error_;
};

// Runs a pass over the whole text. nlohmann's lexer takes a NUL byte for the end of the input,
// which would hide whatever follows it: the pass reads up to the first NUL, and a NUL after a
// complete value is trailing text like any other.
template <class Pass> bool run_pass(std::string_view text, Pass& pass) {
  const std::size_t nul = text.find('\0');
  const bool ok = nlohmann::json::sax_parse(text.substr(0, nul), &pass);
  if (!ok) {
    if (pass.error().empty()) pass.fail("invalid JSON");
    return false;
  }
  if (nul != std::string_view::npos) return pass.fail(trailing_characters());
  return true;
}

// Builds the tree from nlohmann's parse events; its tree would keep only one of duplicate keys.
class TreeBuilder : public SaxPass<TreeBuilder> {
 public:
  bool string(json::string_t& value) { return put(Value{std::move(value)}); }
  bool key(json::string_t& key) {
    open_.back()->get<Value::Object>()->push_back(Member{std::move(key), Value{}});
    return true;
  }

  Value take() && { return std::move(root_); }

 private:
  friend class SaxPass<TreeBuilder>;

  // Where the next value goes: the root, the end of the open array, or the last key's slot.
  Value* slot() {
    if (open_.empty()) return &root_;
    Value& container = *open_.back();
    if (auto* array = container.get<Value::Array>()) return &array->emplace_back();
    return &container.get<Value::Object>()->back().value;
  }

  bool put(Value value) {
    *slot() = std::move(value);
    scalar_done();
    return true;
  }

  // A container stays at its slot until closed: its parent gains no element meanwhile, so the
  // pointer kept here stays valid.
  bool open(Value container) {
    if (!enter()) return false;
    Value* at = slot();
    *at = std::move(container);
    open_.push_back(at);
    return true;
  }

  bool close() {
    open_.pop_back();
    leave();
    return true;
  }

  Value root_;
  std::vector<Value*> open_;
};

// Keeps the top-level value's kind, its length and one of its members; everything deeper is
// checked and dropped.
class OutlineBuilder : public SaxPass<OutlineBuilder> {
 public:
  explicit OutlineBuilder(std::string_view member_key) : member_key_(member_key) {}

  bool string(json::string_t& value) {
    // Only the strings the outline keeps go into it; the others can be as long as the text.
    const bool kept = depth() == 0 || (depth() == 1 && wanted_);
    return put(kept ? Value{std::move(value)} : Value{nullptr});
  }

  bool key(json::string_t& key) {
    if (depth() == 1) {
      ++outline_.length;
      wanted_ = key == member_key_;
    }
    return true;
  }

  Outline take() && { return std::move(outline_); }

 private:
  friend class SaxPass<OutlineBuilder>;

  bool put(Value value) {
    note(std::move(value));
    scalar_done();
    return true;
  }

  bool open(Value container) {
    note(std::move(container));
    return enter();
  }

  bool close() {
    leave();
    return true;
  }

  // A value at the top, or directly inside the top-level container.
  void note(Value value) {
    if (depth() == 0) {
      outline_.top = std::move(value);
    } else if (depth() == 1) {
      if (outline_.top.get<Value::Array>())
        ++outline_.length;
      else if (wanted_)
        outline_.member = std::move(value);
    }
  }

  std::string_view member_key_;
  bool wanted_ = false;
  Outline outline_;
};

}  // namespace

Read<Value> parse_value(std::string_view text) {
  TreeBuilder builder;
  if (!run_pass(text, builder)) return std::unexpected(builder.error());
  return std::move(builder).take();
}

Read<Outline> outline(std::string_view text, std::string_view member_key) {
  OutlineBuilder builder(member_key);
  if (!run_pass(text, builder)) return std::unexpected(builder.error());
  return std::move(builder).take();
}

std::string describe(const Value& value) {
  if (value.get<Value::Array>()) return "sequence";
  if (value.get<Value::Object>()) return "map";
  if (const auto* text = value.get<std::string>()) return "string " + string_text(*text);
  if (const auto* flag = value.get<bool>()) return *flag ? "boolean `true`" : "boolean `false`";
  if (const auto* number = value.get<std::int64_t>()) return "integer `" + std::to_string(*number) + "`";
  if (const auto* number = value.get<std::uint64_t>()) return "integer `" + std::to_string(*number) + "`";
  if (const auto* number = value.get<double>()) return "floating point `" + double_text(*number) + "`";
  return "null";
}

std::string untagged(std::string_view what) {
  // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
  if (what.starts_with("[json.exception.")) {
    if (const auto end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
  }
  return std::string(what);
}

std::string invalid_type(const Value& value, std::string_view expected) {
  return "invalid type: " + describe(value) + ", expected " + std::string(expected);
}

std::string invalid_value(const Value& value, std::string_view expected) {
  return "invalid value: " + describe(value) + ", expected " + std::string(expected);
}

std::string invalid_length(std::size_t length, std::string_view expected) {
  return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string missing_field(std::string_view key) { return "missing field `" + std::string(key) + "`"; }

std::string duplicate_field(std::string_view key) { return "duplicate field `" + std::string(key) + "`"; }

std::string trailing_characters() { return "trailing characters"; }

float nearest_float(double value) {
  // Halfway between FLT_MAX and the next power of two: from here on, rounding gives infinity.
  constexpr double overflow = 0x1.ffffffp+127;
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (value >= overflow) return std::numeric_limits<float>::infinity();
  if (value <= -overflow) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

Read<bool> Boolean::operator()(const Value& value) const {
  if (const auto* b = value.get<bool>()) return *b;
  return std::unexpected(invalid_type(value, "a boolean"));
}

Read<std::string> String::operator()(const Value& value) const {
  if (const auto* s = value.get<std::string>()) return *s;
  return std::unexpected(invalid_type(value, "a string"));
}

}  // namespace tarsel::json
