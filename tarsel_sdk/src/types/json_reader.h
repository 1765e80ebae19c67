#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// A strict reader for answer records. The parsed tree keeps every object member in text order,
// duplicates included, because a repeated field must be reported rather than silently collapsed.
namespace tarsel::json {

struct Member;

struct Value {
  using Array = std::vector<Value>;
  using Object = std::vector<Member>;

  // Defined below Member: clang compiles a body written here while Member is incomplete.
  Value();
  explicit Value(std::nullptr_t);
  explicit Value(bool value);
  // The parser gives std::int64_t only to negative integers and std::uint64_t to the others;
  // integers too large for either arrive as double.
  explicit Value(std::int64_t value);
  explicit Value(std::uint64_t value);
  explicit Value(double value);
  explicit Value(std::string value);
  explicit Value(Array value);
  explicit Value(Object value);
  Value(const char*) = delete;  // would otherwise be taken as a bool

  // Null, or the T it holds (nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string,
  // Array or Object).
  template <class T> const T* get() const { return const_cast<Value*>(this)->get<T>(); }
  template <class T> T* get() {
    if constexpr (boxed<T>) {
      auto* box = std::get_if<std::unique_ptr<T>>(&data_);
      return box ? box->get() : nullptr;
    } else {
      return std::get_if<T>(&data_);
    }
  }

 private:
  template <class T> static constexpr bool boxed =
      std::same_as<T, std::string> || std::same_as<T, Array> || std::same_as<T, Object>;

  // Numbers in place, texts and containers behind a pointer: 16 bytes a value, so that a tree
  // of an array of one-digit numbers takes about eight times its text, not twenty.
  std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::unique_ptr<std::string>,
               std::unique_ptr<Array>, std::unique_ptr<Object>>
      data_;
};

struct Member {
  std::string key;
  Value value;
};

inline Value::Value() = default;
inline Value::Value(std::nullptr_t) {}
inline Value::Value(bool value) : data_(value) {}
inline Value::Value(std::int64_t value) : data_(value) {}
inline Value::Value(std::uint64_t value) : data_(value) {}
inline Value::Value(double value) : data_(value) {}
inline Value::Value(std::string value) : data_(std::make_unique<std::string>(std::move(value))) {}
inline Value::Value(Array value) : data_(std::make_unique<Array>(std::move(value))) {}
inline Value::Value(Object value) : data_(std::make_unique<Object>(std::move(value))) {}

template <class T> using Read = std::expected<T, std::string>;

// The whole text as one value. Nesting deeper than 128 containers is refused, so that neither
// the tree nor its readers recurse without bound. A NUL byte after the value is trailing text.
Read<Value> parse_value(std::string_view text);

// What a reader needs of a text it does not keep: the top-level value (a container stands as an
// empty one of its kind), the number of its elements or members, and the last top-level member
// named by the key, if any. Memory stays near the length of the longest string in the text,
// whatever else it holds; nesting is limited as in parse_value.
struct Outline {
  Value top;
  std::size_t length = 0;
  std::optional<Value> member;
};

Read<Outline> outline(std::string_view text, std::string_view member_key = {});

// As "invalid type" messages name a value: null, boolean `true`, integer `5`, map, ...
std::string describe(const Value& value);

// A JSON writer's or parser's exception text without nlohmann's "[json.exception...]" tag.
std::string untagged(std::string_view what);

// Message builders shared by the readers.
std::string invalid_type(const Value& value, std::string_view expected);
std::string invalid_value(const Value& value, std::string_view expected);
std::string invalid_length(std::size_t length, std::string_view expected);
std::string missing_field(std::string_view key);
std::string duplicate_field(std::string_view key);
std::string trailing_characters();

// A value reader is any callable turning a Value into Read<T>.
template <class R> struct is_read : std::false_type {};
template <class T> struct is_read<std::expected<T, std::string>> : std::true_type {};

template <class F>
concept ValueReader =
    std::is_invocable_v<const F&, const Value&> && is_read<std::invoke_result_t<const F&, const Value&>>::value;

template <ValueReader F> using read_type_t = typename std::invoke_result_t<const F&, const Value&>::value_type;

template <class T>
requires std::integral<T> &&(!std::same_as<T, bool>)struct Integer {
  static constexpr std::string_view name = [] {
    constexpr std::size_t bits = sizeof(T) * 8;
    if constexpr (std::is_signed_v<T>) {
      return bits == 8 ? "i8" : bits == 16 ? "i16" : bits == 32 ? "i32" : "i64";
    } else {
      return bits == 8 ? "u8" : bits == 16 ? "u16" : bits == 32 ? "u32" : "u64";
    }
  }();

  // Fractional numbers are a type mismatch; integers outside T are a value mismatch.
  Read<T> operator()(const Value& value) const {
    if (const auto* n = value.get<std::int64_t>()) {
      if (std::in_range<T>(*n)) return static_cast<T>(*n);
      return std::unexpected(invalid_value(value, name));
    }
    if (const auto* n = value.get<std::uint64_t>()) {
      if (std::in_range<T>(*n)) return static_cast<T>(*n);
      return std::unexpected(invalid_value(value, name));
    }
    return std::unexpected(invalid_type(value, name));
  }
};

// Nearest float of a double, as IEEE rounding gives it, without relying on an out-of-range
// conversion (undefined in C++).
float nearest_float(double value);

template <class T>
requires std::same_as<T, float> || std::same_as<T, double>
struct Floating {
  static constexpr std::string_view name = std::same_as<T, float> ? "f32" : "f64";

  // Any number; integers convert to the nearest T.
  Read<T> operator()(const Value& value) const {
    if (const auto* n = value.get<double>()) {
      if constexpr (std::same_as<T, float>)
        return nearest_float(*n);
      else
        return *n;
    }
    if (const auto* n = value.get<std::int64_t>()) return static_cast<T>(*n);
    if (const auto* n = value.get<std::uint64_t>()) return static_cast<T>(*n);
    return std::unexpected(invalid_type(value, name));
  }
};

struct Boolean {
  Read<bool> operator()(const Value& value) const;
};

struct String {
  Read<std::string> operator()(const Value& value) const;
};

inline constexpr Integer<std::int32_t> i32{};
inline constexpr Integer<std::uint32_t> u32{};
inline constexpr Integer<std::int64_t> i64{};
inline constexpr Integer<std::uint64_t> u64{};
inline constexpr Floating<float> f32{};
inline constexpr Floating<double> f64{};
inline constexpr Boolean boolean{};
inline constexpr String string{};

// An array of any length, each element read by the element reader.
template <ValueReader E> struct List {
  E element;

  Read<std::vector<read_type_t<E>>> operator()(const Value& value) const {
    const auto* array = value.get<Value::Array>();
    if (array == nullptr) return std::unexpected(invalid_type(value, "a sequence"));
    std::vector<read_type_t<E>> out;
    out.reserve(array->size());
    for (const Value& item : *array) {
      auto read = element(item);
      if (!read) return std::unexpected(std::move(read).error());
      out.push_back(*std::move(read));
    }
    return out;
  }
};

template <ValueReader E> constexpr List<E> list(E element) { return List<E>{element}; }

// The whole text read by any value reader, e.g. read(text, list(detection)) for "[{...},{...}]".
template <ValueReader F> Read<read_type_t<F>> read(std::string_view text, const F& reader) {
  auto value = parse_value(text);
  if (!value) return std::unexpected(std::move(value).error());
  return reader(*value);
}

template <class R, class M, ValueReader F> struct Field {
  static_assert(std::same_as<M, read_type_t<F>>, "the field reader must produce the member's type");
  std::string_view key;
  M R::*member;
  F reader;
};

template <class R, class M, ValueReader F>
constexpr Field<R, M, F> field(std::string_view key, M R::*member, F reader) {
  return {key, member, reader};
}

// A record declared as data: its description ("struct Position") and its fields in declaration
// order. It reads an object (fields by key, in any order, each exactly once, other keys skipped)
// or an array holding the field values in declaration order.
template <class R, class... Fs> class Record {
 public:
  static constexpr std::size_t size = sizeof...(Fs);

  constexpr Record(std::string_view name, Fs... fields) : name_(name), fields_(fields...) {}

  Read<R> operator()(const Value& value) const {
    if (const auto* object = value.get<Value::Object>()) return read_object(*object);
    if (const auto* array = value.get<Value::Array>()) return read_array(*array);
    return std::unexpected(invalid_type(value, name_));
  }

  Read<R> from_json(std::string_view text) const { return json::read(text, *this); }

 private:
  using Indices = std::index_sequence_for<Fs...>;

  template <std::size_t I> std::optional<std::string> assign(R& out, const Value& value) const {
    const auto& f = std::get<I>(fields_);
    auto read = f.reader(value);
    if (!read) return std::move(read).error();
    out.*(f.member) = *std::move(read);
    return std::nullopt;
  }

  // Runs assign<index> for a field index known only at run time.
  std::optional<std::string> assign_at(std::size_t index, R& out, const Value& value) const {
    std::optional<std::string> error;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (void)((index == I ? (error = assign<I>(out, value), true) : false) || ...);
    }
    (Indices{});
    return error;
  }

  std::optional<std::size_t> index_of(std::string_view key) const {
    std::optional<std::size_t> found;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (void)((std::get<I>(fields_).key == key ? (found = I, true) : false) || ...);
    }
    (Indices{});
    return found;
  }

  std::string_view key_at(std::size_t index) const {
    std::string_view key;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (void)((index == I ? (key = std::get<I>(fields_).key, true) : false) || ...);
    }
    (Indices{});
    return key;
  }

  Read<R> read_object(const Value::Object& object) const {
    R out{};
    std::array<bool, size> seen{};
    for (const Member& member : object) {
      const auto index = index_of(member.key);
      if (!index) continue;
      if (seen[*index]) return std::unexpected(duplicate_field(member.key));
      seen[*index] = true;
      if (auto error = assign_at(*index, out, member.value)) return std::unexpected(std::move(*error));
    }
    for (std::size_t i = 0; i < size; ++i) {
      if (!seen[i]) return std::unexpected(missing_field(key_at(i)));
    }
    return out;
  }

  Read<R> read_array(const Value::Array& array) const {
    R out{};
    for (std::size_t i = 0; i < size; ++i) {
      if (i >= array.size()) return std::unexpected(invalid_length(i, expected_length()));
      if (auto error = assign_at(i, out, array[i])) return std::unexpected(std::move(*error));
    }
    if (array.size() > size) return std::unexpected(trailing_characters());
    return out;
  }

  std::string expected_length() const {
    return std::string(name_) + " with " + std::to_string(size) + (size == 1 ? " element" : " elements");
  }

  std::string_view name_;
  std::tuple<Fs...> fields_;
};

template <class R, class... Fs> constexpr Record<R, Fs...> record(std::string_view name, Fs... fields) {
  return Record<R, Fs...>(name, fields...);
}

}  // namespace tarsel::json
