#pragma once

#include <concepts>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// Compact JSON text for records that keep their declaration order and write 32-bit floats
// in their own shortest form, doubles as nlohmann::json writes them.
namespace tarsel::json {

struct Entry;

// A value for the compact writer below. nlohmann::json sorts object keys and widens floats to
// double, so these bodies, which keep declaration order and 32-bit float text, are built here.
struct Item {
  using List = std::vector<Item>;
  using Object = std::vector<Entry>;
  std::variant<std::nullptr_t, bool, std::int64_t, float, double, std::string, List, Object> data;

  // Defined below Entry: clang compiles a body written here while Entry is incomplete.
  Item(std::nullptr_t);
  Item(bool value);
  // Only integers that fit std::int64_t whatever their value.
  template <std::integral I>
  requires(!std::same_as<I, bool> && (std::is_signed_v<I> || sizeof(I) < 8)) Item(I value);
  Item(float value);
  Item(double value);
  Item(std::string value);
  Item(std::string_view value);
  Item(const char* value);
  Item(List values);
  Item(Object entries);
  template <class T>
  requires(!std::same_as<T, Item> && !std::same_as<T, Entry>) Item(const std::vector<T>& values);
};

struct Entry {
  std::string key;
  Item value;
};

inline Item::Item(std::nullptr_t) : data(nullptr) {}
inline Item::Item(bool value) : data(value) {}
template <std::integral I>
requires(!std::same_as<I, bool> && (std::is_signed_v<I> || sizeof(I) < 8)) inline Item::Item(I value)
    : data(std::int64_t{value}) {}
inline Item::Item(float value) : data(value) {}
inline Item::Item(double value) : data(value) {}
inline Item::Item(std::string value) : data(std::move(value)) {}
inline Item::Item(std::string_view value) : data(std::string(value)) {}
inline Item::Item(const char* value) : data(std::string(value)) {}
inline Item::Item(List values) : data(std::move(values)) {}
inline Item::Item(Object entries) : data(std::move(entries)) {}
template <class T>
requires(!std::same_as<T, Item> && !std::same_as<T, Entry>) inline Item::Item(const std::vector<T>& values)
    : data(List(values.begin(), values.end())) {}

using Object = Item::Object;

// Compact JSON text: objects in the order given; strings escaped as nlohmann::json escapes them;
// finite floats in their shortest 32-bit form (0.33f -> 0.33), doubles as double_text gives
// them; non-finite numbers as null. On failure (a string that is not UTF-8) the writer's message.
std::expected<std::string, std::string> write(const Item& item);

// A double as nlohmann::json's dump writes it, so that bodies once written by it keep their
// bytes: 1.0, 0.1, 1e-07, 1.5e+300, -0.0; non-finite as null. Its digits (Grisu2) read back as
// the same double but are not always the shortest or closest such digits that std::to_chars
// gives: -669.36407470703125 is -669.3640747070313 here.
std::string double_text(double value);

// A string as a JSON literal, escaped as write() escapes it; bytes that are not UTF-8 become
// U+FFFD instead of failing, so that any string can be named in a message.
std::string string_text(std::string_view value);

}  // namespace tarsel::json
