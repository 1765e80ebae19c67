/*
 * Tests the JSON reading layer and the robot record types built on it. json::parse_value builds an
 * ordered tree, json::outline keeps only the top level plus one named member, and json::describe
 * names a value the way the error messages do. json::read applies readers such as i32, f32, string
 * and list, and the record types' from_json accepts an object keyed by field names or an array in
 * field order. The helpers at the top turn every read result into one line of text, so each case
 * states its success or its error as a single string. Requests go the other way through json_value
 * and to_json, and the enumeration tables pin each member's name and wire integer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "dds/rpc.h"
#include "types/json_reader.h"
#include "types/robot.h"
#include "types/text.h"

namespace tarsel {
namespace {

// The RPC client decodes answers through from_json.
static_assert(dds::ResponseRecord<Position> && dds::ResponseRecord<Quaternion> && dds::ResponseRecord<Transform> &&
              dds::ResponseRecord<GetModeResponse> && dds::ResponseRecord<GetStatusResponse> &&
              dds::ResponseRecord<GetRobotInfoResponse> && dds::ResponseRecord<LoadCustomTrainedTrajResponse>);

// A read result as one line: the value through `show`, or "error: <message>".
template <class T, class Show> std::string outcome(const std::expected<T, std::string>& read, Show show) {
  // A failed read gives "error: " plus the reader's message, so successes and failures share one
  // expected column.
  return read ? show(*read) : "error: " + read.error();
}

// Values are joined by single spaces, each written by text::float32, so a whole float shows
// without a fraction, as in "1 2.5 -3".
std::string show_floats(std::initializer_list<float> values) {
  std::string out;
  for (const float v : values) {
    // The separator goes before every value but the first; an empty list gives an empty string.
    if (!out.empty()) out += ' ';
    out += text::float32(v);
  }
  return out;
}

std::string show_position(const Position& p) { return show_floats({p.x, p.y, p.z}); }

// The position comes first, then the quaternion in x y z w order, whatever order the JSON keys
// had: a transform written with "w" first still shows "... / 0 0 0 1".
std::string show_transform(const Transform& t) {
  return show_position(t.position) + " / " +
         show_floats({t.orientation.x, t.orientation.y, t.orientation.z, t.orientation.w});
}

std::string show_ints(const std::vector<std::int32_t>& values) {
  std::string out = "[";
  for (const auto v : values) {
    // A size above 1 means an element already follows the "[", so a comma goes before every
    // element but the first; an empty vector gives "[]".
    if (out.size() > 1) out += ',';
    out += std::to_string(v);
  }
  return out + "]";
}

// Duplicate keys are kept as separate members in the order written, not merged: "b" appears twice
// and both values survive.
TEST(JsonReaderTest, ParseKeepsEveryMemberInOrder) {
  const auto value = json::parse_value(R"( {"b":1,"a":[true,null],"b":{"c":"d"}} )");
  ASSERT_TRUE(value) << value.error();
  // get<T> gives a pointer to the alternative of that type, or null when the value holds another
  // type.
  const auto* object = value->get<json::Value::Object>();
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->size(), 3u);
  EXPECT_EQ((*object)[0].key, "b");
  EXPECT_EQ((*object)[1].key, "a");
  EXPECT_EQ((*object)[2].key, "b");
  // A non-negative integer is held as std::uint64_t.
  EXPECT_EQ(*(*object)[0].value.get<std::uint64_t>(), 1u);
  const auto* array = (*object)[1].value.get<json::Value::Array>();
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->size(), 2u);
  EXPECT_EQ(*(*array)[0].get<bool>(), true);
  // JSON null is held as the std::nullptr_t alternative, so get returns a non-null pointer to it.
  EXPECT_NE((*array)[1].get<std::nullptr_t>(), nullptr);
  const auto* inner = (*object)[2].value.get<json::Value::Object>();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(*inner->at(0).value.get<std::string>(), "d");
}

// Each case gives only the start of the message, since nlohmann's messages may go on after it.
TEST(JsonReaderTest, ParseErrors) {
  struct Case {
    std::string text;
    std::string expected;  // the message's start
  };
  const std::vector<Case> cases = {
      {"{} x", "trailing characters"},
      {"5 5", "trailing characters"},
      {"[1] ]", "trailing characters"},
      {"\"a\"\xff", "trailing characters"},
      {"[1,", "parse error at line 1, column 4: syntax error while parsing value"},
      {"{\"a\" 1}", "parse error at line 1, column 6: syntax error while parsing object separator"},
      {"", "parse error at line 1, column 1: syntax error while parsing value"},
      {"\"\xff\"",
       "parse error at line 1, column 2: syntax error while parsing value - invalid string: ill-formed UTF-8"},
      {"1e400", "number overflow parsing '1e400'"},
      {std::string(129, '[') + std::string(129, ']'), "recursion limit exceeded"},
      // nlohmann's lexer reads a NUL as the end of the text.
      {std::string("{}\0x", 4), "trailing characters"},
      {std::string(R"({"status":0})") + '\0' + R"({"status":500})", "trailing characters"},
      {std::string("5\0", 2), "trailing characters"},
      {std::string("[1,\0]", 5), "parse error at line 1, column 4: syntax error while parsing value"},
      {std::string("\"a\0b\"", 5), "parse error at line 1, column 3: syntax error while parsing value"},
      {std::string("\0{}", 3), "parse error at line 1, column 1: syntax error while parsing value"},
  };
  // The tree and the outline read by the same rules.
  for (const auto& c : cases) {
    // The case must be refused, and json::outline must fail with exactly the same text.
    const auto value = json::parse_value(c.text);
    ASSERT_FALSE(value) << c.text;
    EXPECT_TRUE(value.error().starts_with(c.expected)) << c.text << " -> " << value.error();
    const auto outline = json::outline(c.text, "status");
    ASSERT_FALSE(outline) << c.text;
    EXPECT_EQ(outline.error(), value.error()) << c.text;
  }
  // Nesting 128 deep is accepted while 129 (above) is refused, so the limit lies between them.
  // Whitespace around the value is allowed.
  for (const std::string& text : {std::string(128, '[') + std::string(128, ']'), std::string(" \n{}\t ")}) {
    EXPECT_TRUE(json::parse_value(text)) << text;
    EXPECT_TRUE(json::outline(text)) << text;
  }
}

// An outline holds the top value's kind, its length (members of a map, elements of a sequence, 0
// for a scalar) and the last top-level member with the given key. A nested "status", or one inside
// an array element, never counts.
TEST(JsonReaderTest, OutlineKeepsTheTopLevelOnly) {
  struct Case {
    std::string text;
    std::string top;  // as describe() names it
    std::size_t length;
    std::optional<std::string> member;
  };
  // Example: {"status":"0","status":-3} keeps the second member, so the member is described as
  // integer -3.
  const std::vector<Case> cases = {
      {R"({"status":5,"body":[1,2]})", "map", 2, "integer `5`"},
      {R"({"status":"0","status":-3})", "map", 2, "integer `-3`"},
      {R"({"status":[0],"x":{"status":1}})", "map", 2, "sequence"},
      {R"({"a":{"status":1}})", "map", 1, std::nullopt},
      {R"({"status":"a long text"})", "map", 1, "string \"a long text\""},
      {R"([{"status":0},2,[3]])", "sequence", 3, std::nullopt},
      {"[]", "sequence", 0, std::nullopt},
      {"{}", "map", 0, std::nullopt},
      {R"("status")", "string \"status\"", 0, std::nullopt},
      {"1.5", "floating point `1.5`", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto outline = json::outline(c.text, "status");
    ASSERT_TRUE(outline) << c.text << " -> " << outline.error();
    EXPECT_EQ(json::describe(outline->top), c.top) << c.text;
    EXPECT_EQ(outline->length, c.length) << c.text;
    ASSERT_EQ(outline->member.has_value(), c.member.has_value()) << c.text;
    if (c.member) {
      EXPECT_EQ(json::describe(*outline->member), *c.member) << c.text;
    }
  }
}

// Numbers are named in backticks and strings in quotes with JSON escapes. 18446744073709551616 is
// one past the largest std::uint64_t, so it is read as floating point and printed in shortest
// round-trip form; -0.0 keeps its sign.
TEST(JsonReaderTest, Describe) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"null", "null"},
      {"true", "boolean `true`"},
      {"5", "integer `5`"},
      {"-3", "integer `-3`"},
      {"false", "boolean `false`"},
      {"18446744073709551615", "integer `18446744073709551615`"},
      {"-9223372036854775808", "integer `-9223372036854775808`"},
      {"1.5", "floating point `1.5`"},
      {"-0.0", "floating point `-0.0`"},
      {"1e300", "floating point `1e+300`"},
      {"18446744073709551616", "floating point `1.8446744073709552e+19`"},
      {"0.1e-6", "floating point `1e-07`"},
      {"\"x\"", "string \"x\""},
      {R"("q\"\\\n\u0001\u00e9")", "string \"q\\\"\\\\\\n\\u0001\u00e9\""},
      {"[1]", "sequence"},
      {"{\"a\":1}", "map"},
  };
  for (const auto& [text, expected] : cases) {
    const auto value = json::parse_value(text);
    ASSERT_TRUE(value) << text;
    // Each case goes through the parser first, so describe sees the tree that parse_value built.
    EXPECT_EQ(json::describe(*value), expected) << text;
  }
  // Only a value made by hand can hold bytes that are not UTF-8; it is still named.
  EXPECT_EQ(json::describe(json::Value{std::string("a\xff")}), "string \"a\uFFFD\"");
}

// No reader coerces: 1.0 is no i32, "2" is no i32, and 0 is no boolean. An integer of the right
// kind but out of range is "invalid value", while a wrong kind is "invalid type".
TEST(JsonReaderTest, ScalarAndListReaders) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Strings get a "text " prefix so they cannot be mistaken for a number or a boolean.
  const auto show = [](const auto& v) {
    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
      return "text " + v;
    else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, bool>)
      return std::string(v ? "true" : "false");
    else
      return std::to_string(v);
  };
  const std::vector<Case> i32 = {
      {"2147483647", "2147483647"},
      {"-2147483648", "-2147483648"},
      {"2147483648", "error: invalid value: integer `2147483648`, expected i32"},
      {"-2147483649", "error: invalid value: integer `-2147483649`, expected i32"},
      {"18446744073709551615", "error: invalid value: integer `18446744073709551615`, expected i32"},
      {"1.5", "error: invalid type: floating point `1.5`, expected i32"},
      {"1.0", "error: invalid type: floating point `1.0`, expected i32"},
      {"\"2\"", "error: invalid type: string \"2\", expected i32"},
      {"null", "error: invalid type: null, expected i32"},
  };
  for (const auto& c : i32) EXPECT_EQ(outcome(json::read(c.text, json::i32), show), c.expected) << c.text;

  const std::vector<Case> others = {
      {"4294967295", "4294967295"},
      {"-1", "error: invalid value: integer `-1`, expected u32"},
  };
  // u32 takes the full unsigned 32-bit range and refuses any negative integer.
  for (const auto& c : others) EXPECT_EQ(outcome(json::read(c.text, json::u32), show), c.expected) << c.text;

  EXPECT_EQ(outcome(json::read("\"a\\u00e9\"", json::string), show), "text a\xc3\xa9");
  EXPECT_EQ(outcome(json::read("5", json::string), show), "error: invalid type: integer `5`, expected a string");
  EXPECT_EQ(outcome(json::read("false", json::boolean), show), "false");
  EXPECT_EQ(outcome(json::read("0", json::boolean), show), "error: invalid type: integer `0`, expected a boolean");

  // list wraps an element reader; the first bad element's error is passed up unchanged, with no
  // index added.
  const auto ints = json::list(json::i32);
  const std::vector<Case> lists = {
      {"[]", "[]"},
      {"[3,-1,3]", "[3,-1,3]"},
      {"{}", "error: invalid type: map, expected a sequence"},
      {"\"[1]\"", "error: invalid type: string \"[1]\", expected a sequence"},
      {"[1,2.5]", "error: invalid type: floating point `2.5`, expected i32"},
  };
  for (const auto& c : lists) EXPECT_EQ(outcome(json::read(c.text, ints), show_ints), c.expected) << c.text;
}

// f32 reads any JSON number and rounds it to the nearest float. A value beyond the float range
// becomes infinity instead of an error. 16777217 lies halfway between two floats and rounds to the
// even one, 16777216.
TEST(JsonReaderTest, Float32) {
  struct Case {
    std::string text;
    float expected;
  };
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float max = std::numeric_limits<float>::max();
  const std::vector<Case> cases = {
      {"1", 1.0f},
      {"-7", -7.0f},
      {"0.1", 0.1f},
      {"16777217", 16777216.0f},  // integers round to the nearest float too
      {"1e300", inf},
      {"-1e300", -inf},
      {"3.4028235e38", max},
      {"3.4028235677973362e38", max},  // the double just below the rounding boundary
      {"3.4028235677973366e38", inf},  // the boundary itself rounds to even: infinity
  };
  for (const auto& c : cases) {
    const auto read = json::read(c.text, json::f32);
    ASSERT_TRUE(read) << c.text << ": " << read.error();
    EXPECT_EQ(*read, c.expected) << c.text;
  }
  // 0x1.ffffffp+127 is halfway between the largest float and 2^128. The double just below it must
  // round down to the largest float.
  EXPECT_EQ(json::nearest_float(std::nextafter(0x1.ffffffp+127, 0.0)), max);
  // NaN passes through as NaN.
  EXPECT_TRUE(std::isnan(json::nearest_float(std::nan(""))));
  const auto text = json::read("\"1\"", json::f32);
  ASSERT_FALSE(text);
  // A quoted number is refused, and the message names f32.
  EXPECT_EQ(text.error(), "invalid type: string \"1\", expected f32");
}

// GetModeResponse reads from an object or a one-element array. mode keeps any i32, while mode_enum
// gives a RobotMode only when the integer has a member: 5 has none. Unknown keys, even duplicated
// ones, are skipped. Fewer array elements than fields is "invalid length", and an extra element is
// "trailing characters". Each member is checked as it is met, so {"mode":"x","mode":1} fails on
// the type before the duplicate is seen.
TEST(RobotTypesTest, GetModeResponse) {
  struct Case {
    std::string text;
    std::string expected;  // "mode N (enum M)" or "error: ..."
  };
  const auto show = [](const GetModeResponse& r) {
    const auto e = r.mode_enum();
    // The enum appears in parentheses only when mode_enum found a member.
    return "mode " + std::to_string(r.mode) + (e ? " (enum " + std::to_string(std::to_underlying(*e)) + ")" : "");
  };
  const std::vector<Case> cases = {
      {R"({"mode":-1})", "mode -1 (enum -1)"},
      {R"({"mode":4})", "mode 4 (enum 4)"},
      {R"({"mode":5})", "mode 5"},
      {R"({"mode":2,"extra":{"a":[1]}})", "mode 2 (enum 2)"},
      {R"({"x":1,"x":2,"mode":3})", "mode 3 (enum 3)"},
      {"[3]", "mode 3 (enum 3)"},
      {"[]", "error: invalid length 0, expected struct GetModeResponse with 1 element"},
      {"[1,2]", "error: trailing characters"},
      {R"({"mode":1.5})", "error: invalid type: floating point `1.5`, expected i32"},
      {R"({"mode":"2"})", "error: invalid type: string \"2\", expected i32"},
      {"{}", "error: missing field `mode`"},
      {R"({"mode":1,"mode":2})", "error: duplicate field `mode`"},
      {R"({"mode":1,"mode":"x"})", "error: duplicate field `mode`"},
      {R"({"mode":"x","mode":1})", "error: invalid type: string \"x\", expected i32"},
      {"5", "error: invalid type: integer `5`, expected struct GetModeResponse"},
      {"null", "error: invalid type: null, expected struct GetModeResponse"},
      {"{} x", "error: trailing characters"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(GetModeResponse::from_json(c.text), show), c.expected) << c.text;
  }
}

// current_actions keeps every integer in order, including duplicates. current_actions_enum drops
// those without an Action member (99 and -1) and keeps the rest in order: 2, 13, 2.
TEST(RobotTypesTest, GetStatusResponse) {
  const auto read =
      GetStatusResponse::from_json(R"({"current_mode":2,"current_body_control":3,"current_actions":[2,99,-1,13,2]})");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->current_mode, 2);
  EXPECT_EQ(read->current_body_control, 3);
  EXPECT_EQ(read->current_actions, (std::vector<std::int32_t>{2, 99, -1, 13, 2}));
  EXPECT_EQ(read->current_mode_enum(), RobotMode::walking);
  EXPECT_EQ(read->current_body_control_enum(), BodyControl::humanlike_gait);
  EXPECT_EQ(read->current_actions_enum(),
            (std::vector<Action>{Action::hand_wave, Action::zero_torque_drag, Action::hand_wave}));

  // Aggregate order is mode, body control, actions. Neither -2 nor 13 has a member in its table.
  const auto unknown = GetStatusResponse{-2, 13, {}};
  EXPECT_EQ(unknown.current_mode_enum(), std::nullopt);
  EXPECT_EQ(unknown.current_body_control_enum(), std::nullopt);

  // A missing field is reported by name once the object ends. A sequence must have all three
  // elements.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[1,12,[]]", "1 12 []"},
      {R"({"current_mode":2,"current_body_control":3})", "error: missing field `current_actions`"},
      {R"({"current_actions":[],"current_mode":0})", "error: missing field `current_body_control`"},
      {R"({"current_mode":0,"current_body_control":0,"current_actions":{}})",
       "error: invalid type: map, expected a sequence"},
      {"[1,2]", "error: invalid length 2, expected struct GetStatusResponse with 3 elements"},
  };
  const auto show = [](const GetStatusResponse& r) {
    return std::to_string(r.current_mode) + " " + std::to_string(r.current_body_control) + " " +
           show_ints(r.current_actions);
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(outcome(GetStatusResponse::from_json(text), show), expected) << text;
  }
}

// Each level of nesting picks the object or the array shape on its own. An inner error is passed
// up unchanged and names the innermost expected type, such as "struct Quaternion".
TEST(RobotTypesTest, NestedRecords) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const std::vector<Case> transforms = {
      {R"({"orientation":{"w":1,"z":0,"y":0,"x":0},"position":{"x":1,"y":2.5,"z":-3}})", "1 2.5 -3 / 0 0 0 1"},
      {"[[1,2,3],[0,0,0,1]]", "1 2 3 / 0 0 0 1"},
      {R"([{"x":1,"y":2,"z":3},[0.5,0,0,1]])", "1 2 3 / 0.5 0 0 1"},
      {"[[1,2,3],[0,0,1]]", "error: invalid length 3, expected struct Quaternion with 4 elements"},
      {"[[1,2,3,4],[0,0,0,1]]", "error: trailing characters"},
      {R"({"position":{"x":"a","y":0,"z":0},"orientation":[0,0,0,1]})",
       "error: invalid type: string \"a\", expected f32"},
      {R"({"position":true,"orientation":[0,0,0,1]})", "error: invalid type: boolean `true`, expected struct Position"},
      {R"({"position":[0,0,0]})", "error: missing field `orientation`"},
      {"[[0,0,0]]", "error: invalid length 1, expected struct Transform with 2 elements"},
      {"\"t\"", "error: invalid type: string \"t\", expected struct Transform"},
  };
  for (const auto& c : transforms) {
    EXPECT_EQ(outcome(Transform::from_json(c.text), show_transform), c.expected) << c.text;
  }

  // A Position array with only two elements fails the length check.
  EXPECT_EQ(outcome(Position::from_json("[1,2]"), show_position),
            "error: invalid length 2, expected struct Position with 3 elements");
  // The quaternion's missing member is w, the last in field order, and the error names it.
  EXPECT_EQ(outcome(Quaternion::from_json("{\"x\":0,\"y\":0,\"z\":0}"), [](const Quaternion&) { return ""; }),
            "error: missing field `w`");

  // A plain list of records, each in either shape.
  const auto positions = json::read(R"([{"x":1,"y":2,"z":3},[4,5,6]])", json::list(readers::position));
  // readers::position serves as a list's element reader, and each element may use either shape.
  ASSERT_TRUE(positions) << positions.error();
  EXPECT_EQ(*positions, (std::vector<Position>{{1, 2, 3}, {4, 5, 6}}));
  // The error from the second element carries no position in the list.
  EXPECT_EQ(json::read("[[1,2,3],{}]", json::list(readers::position)).error(), "missing field `x`");
  EXPECT_EQ(json::read("{}", json::list(readers::position)).error(), "invalid type: map, expected a sequence");
}

// Aggregate order is name, nickname, version, model, serial_number, whatever order the JSON keys
// have. An empty string is accepted and an unknown null member is skipped.
TEST(RobotTypesTest, StringAnswers) {
  const auto info = GetRobotInfoResponse::from_json(
      R"({"serial_number":"S1","model":"T1","version":"1.2","nickname":"","name":"tarsel","extra":null})");
  ASSERT_TRUE(info) << info.error();
  EXPECT_EQ(*info, (GetRobotInfoResponse{"tarsel", "", "1.2", "T1", "S1"}));
  EXPECT_EQ(GetRobotInfoResponse::from_json(R"(["a","b","c","d"])").error(),
            "invalid length 4, expected struct GetRobotInfoResponse with 5 elements");
  // The type error on "model" is reported before the absence of serial_number is noticed.
  EXPECT_EQ(GetRobotInfoResponse::from_json(R"({"name":"a","nickname":"b","version":"c","model":1})").error(),
            "invalid type: integer `1`, expected a string");

  // A one-element array fills tid.
  const auto traj = LoadCustomTrainedTrajResponse::from_json(R"(["t-17"])");
  ASSERT_TRUE(traj) << traj.error();
  EXPECT_EQ(traj->tid, "t-17");
  EXPECT_EQ(LoadCustomTrainedTrajResponse::from_json("[]").error(),
            "invalid length 0, expected struct LoadCustomTrainedTrajResponse with 1 element");
}

// json_value builds an nlohmann::json, whose dump writes keys in sorted order. Floats are widened
// to double, so 0.1f prints as 0.10000000149011612. NaN and infinity become null. The Posture's
// first brace is the position, and the second is roll, pitch, yaw.
TEST(RobotTypesTest, RequestValues) {
  const Posture posture{{std::nanf(""), 1.0f, -2.5f}, {0.1f, 0.0f, 3.0f}};
  EXPECT_EQ(json_value(posture).dump(), R"({"orientation":{"pitch":0.0,"roll":0.10000000149011612,"yaw":3.0},)"
                                        R"("position":{"x":null,"y":1.0,"z":-2.5}})");
  EXPECT_EQ(json_value(Position{std::numeric_limits<float>::infinity(), 0, 0}).dump(), R"({"x":null,"y":0.0,"z":0.0})");
  // Field order is position, force, speed, and the integers stay integers in the output.
  EXPECT_EQ(json_value(GripperMotionParameter{500, 30, -1}).dump(), R"({"force":30,"position":500,"speed":-1})");
  // Field order is seq, angle, force, speed.
  EXPECT_EQ(json_value(DexterousFingerParameter{2, 900, 100, 2147483647}).dump(),
            R"({"angle":900,"force":100,"seq":2,"speed":2147483647})");
}

// to_json writes members in declared order, not sorted, and joint_order as its integer. NaN inside
// a list becomes null, and -1e-7 is written "-1e-07". A default-made value gives empty strings and
// an empty params list.
TEST(RobotTypesTest, CustomTrainedTrajText) {
  struct Case {
    CustomTrainedTraj traj;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"/data/traj.bin",
        {"/data/model.onnx",
         {{{0.25, 1.0}, {100.0}, {2.5, std::nan("")}}, {{0.1}, {}, {-1e-7}}},
         JointOrder::isaac_lab}},
       R"({"traj_file_path":"/data/traj.bin","model":{"file_path":"/data/model.onnx","params":[)"
       R"({"action_scale":[0.25,1.0],"kp":[100.0],"kd":[2.5,null]},)"
       R"({"action_scale":[0.1],"kp":[],"kd":[-1e-07]}],"joint_order":1}})"},
      {{"t", {"m \"q\"", {{}}, JointOrder::mujoco}},
       R"({"traj_file_path":"t","model":{"file_path":"m \"q\"","params":[)"
       R"({"action_scale":[],"kp":[],"kd":[]}],"joint_order":0}})"},
      {{}, R"({"traj_file_path":"","model":{"file_path":"","params":[],"joint_order":0}})"},
  };
  for (const auto& c : cases) {
    const auto text = c.traj.to_json();
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(*text, c.expected);
  }
  // A string that is not UTF-8 makes to_json fail, naming the byte's index and its hex value.
  const auto bad = CustomTrainedTraj{"a\xff", {}}.to_json();
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "invalid UTF-8 byte at index 1: 0xFF");
}

// Every member's name and integer, as the Python layer and the wire see them.
template <RobotEnum E> std::string members_text() {
  // Writes "Name:", then " NAME=integer" for each member in table order, so any gap in the
  // integers stays visible.
  std::string out = std::string(EnumInfo<E>::name) + ":";
  for (const auto& member : EnumInfo<E>::members) {
    out += ' ';
    out += member.name;
    out += '=';
    out += std::to_string(member.integer());
  }
  return out;
}

// The tables fix each wire integer. Gaps and order are kept as listed: TarselHandType has no 1 and
// lists UNKNOWN=-1 last, and DanceId jumps to STOP=1000.
TEST(RobotTypesTest, EnumerationTables) {
  const std::vector<std::string> tables = {
      members_text<RobotMode>(),
      members_text<BodyControl>(),
      members_text<Action>(),
      members_text<Frame>(),
      members_text<Hand>(),
      members_text<HandAction>(),
      members_text<GripperMode>(),
      members_text<GripperControlMode>(),
      members_text<JointOrder>(),
      members_text<DanceId>(),
      members_text<WholeBodyDanceId>(),
      members_text<TarselHandType>(),
  };
  const std::vector<std::string> expected = {
      "RobotMode: UNKNOWN=-1 DAMPING=0 PREPARE=1 WALKING=2 CUSTOM=3 SOCCER=4",
      "BodyControl: UNKNOWN=0 DAMPING=1 PREPARE=2 HUMANLIKE_GAIT=3 PRONE_BODY=4 SOCCER_GAIT=5 CUSTOM=6 GET_UP=7 "
      "WHOLE_BODY_DANCE=8 SHOOT=9 INSIDE_FOOT=10 GOALIE=11 WBC_GAIT=12",
      "Action: UNKNOWN=0 HAND_SHAKE=1 HAND_WAVE=2 HAND_CONTROL=3 DANCE_NEW_YEAR=4 DANCE_NEZHA=5 "
      "DANCE_TOWARDS_FUTURE=6 GESTURE_DABBING=7 GESTURE_ULTRAMAN=8 GESTURE_RESPECT=9 GESTURE_CHEER=10 "
      "GESTURE_LUCKY_CAT=11 GESTURE_BOXING=12 ZERO_TORQUE_DRAG=13 RECORD_TRAJ=14 RUN_RECORDED_TRAJ=15",
      "Frame: UNKNOWN=-1 BODY=0 HEAD=1 LEFT_HAND=2 RIGHT_HAND=3 LEFT_FOOT=4 RIGHT_FOOT=5",
      "Hand: LEFT=0 RIGHT=1",
      "HandAction: OPEN=0 CLOSE=1",
      "GripperMode: POSITION=0 FORCE=1",
      "GripperControlMode: POSITION=0 FORCE=1",
      "JointOrder: MUJOCO=0 ISAAC_LAB=1",
      "DanceId: NEW_YEAR=0 NEZHA=1 TOWARDS_FUTURE=2 DABBING_GESTURE=3 ULTRAMAN_GESTURE=4 RESPECT_GESTURE=5 "
      "CHEERING_GESTURE=6 LUCKY_CAT_GESTURE=7 STOP=1000",
      "WholeBodyDanceId: ARBIC_DANCE=0 SOLEN_DANCE_1=1 SOLEN_DANCE_2=2 SOLEN_DANCE_3=3 MOON_WALK=4 "
      "BOXING_STYLE_KICK=5 ROUNDHOUSE_KICK=6",
      "TarselHandType: INSPIRE_HAND=0 INSPIRE_TOUCH_HAND=2 REVO_HAND=3 UNKNOWN=-1",
  };
  EXPECT_EQ(tables, expected);

  // On the wire a member is its integer.
  const nlohmann::json body = {{"dance", DanceId::stop},
                               {"hand_type", TarselHandType::unknown},
                               {"touch", TarselHandType::inspire_touch_hand},
                               {"frame", Frame::unknown}};
  // Each enum converts to nlohmann::json as its integer; the keys come out sorted.
  EXPECT_EQ(body.dump(), R"({"dance":1000,"frame":-1,"hand_type":-1,"touch":2})");
}

// Each lookup gives std::nullopt for any integer without a member, including one inside a gap such
// as TarselHandType 1.
TEST(RobotTypesTest, MemberFromInteger) {
  EXPECT_EQ(robot_mode_from(-1), RobotMode::unknown);
  EXPECT_EQ(robot_mode_from(4), RobotMode::soccer);
  EXPECT_EQ(robot_mode_from(5), std::nullopt);
  EXPECT_EQ(robot_mode_from(-2), std::nullopt);
  EXPECT_EQ(body_control_from(0), BodyControl::unknown);
  EXPECT_EQ(body_control_from(12), BodyControl::wbc_gait);
  EXPECT_EQ(body_control_from(13), std::nullopt);
  EXPECT_EQ(body_control_from(-1), std::nullopt);
  EXPECT_EQ(action_from(15), Action::run_recorded_traj);
  EXPECT_EQ(action_from(16), std::nullopt);
  EXPECT_EQ(enum_from<DanceId>(1000), DanceId::stop);
  EXPECT_EQ(enum_from<DanceId>(8), std::nullopt);
  EXPECT_EQ(enum_from<TarselHandType>(1), std::nullopt);
}

}  // namespace
}  // namespace tarsel
