/*
 * Tests the CDR encoding of the DDS messages: exact bytes for known messages, round trips,
 * big-endian and padded input, and rejection of truncated or malformed payloads. Build assembles
 * expected payloads field by field after a 4-byte encapsulation header, with le() and be()
 * choosing the byte order. The malformed cases also check, through a replaced global operator new,
 * the largest allocation a decode makes. The Fast DDS type support of each message is checked to
 * write and read the same bytes as encode and decode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fastdds/rtps/common/SerializedPayload.h>

#include "dds/messages.h"

// Records the largest allocation made while a decode runs, to show that a hostile length field
// never turns into a big buffer.
namespace {
// thread_local, so only allocations made on the test's own thread while the flag is set count.
thread_local bool tracking_allocations = false;
thread_local std::size_t largest_allocation = 0;
}  // namespace

// GCC pairs the library's allocations with these deletes and cannot see that they now use malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (tracking_allocations) largest_allocation = std::max(largest_allocation, size);
  // malloc(0) may return null, so size 0 asks for one byte and a null result always means out of
  // memory.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  // Throws like the standard operator new instead of returning null.
  throw std::bad_alloc();
}
// Memory now comes from malloc, so both the plain and the sized delete must hand it back to free.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace tarsel::dds {
namespace {

using Bytes = std::vector<std::uint8_t>;
using SerializedPayload = eprosima::fastrtps::rtps::SerializedPayload_t;

// Builds expected payloads field by field, so each test reads like the layout it checks.
struct Build {
  Bytes bytes;
  // Set by be(); only u32 reads it.
  bool big_endian = false;

  Build& raw(std::initializer_list<std::uint8_t> values) {
    bytes.insert(bytes.end(), values);
    return *this;
  }
  // Writes the least significant byte first unless big_endian: 500 gives F4 01 00 00 in
  // little-endian and 00 00 01 F4 in big-endian.
  Build& u32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      const int shift = big_endian ? 24 - 8 * i : 8 * i;
      bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return *this;
  }
  // Copies the bytes as they are, with no length or NUL, so tests can hand-build strings with
  // wrong lengths.
  Build& text(std::string_view value) {
    bytes.insert(bytes.end(), value.begin(), value.end());
    return *this;
  }
  // A CDR string: length field (text size plus one), text, NUL; the caller pads before it.
  Build& string(std::string_view value) {
    // "abc" adds a length of 4, the three letters and a zero: 8 bytes.
    return u32(static_cast<std::uint32_t>(value.size() + 1)).text(value).raw({0});
  }
  // Zero bytes up to the next 4-byte boundary of the body.
  Build& pad() {
    while ((bytes.size() - 4) % 4 != 0) bytes.push_back(0);
    return *this;
  }
};

// pad counts alignment from after these four header bytes. After le().string("id") the size is 11,
// so pad adds one zero, which is why tests write raw({0}) after two-letter strings.
Build le() { return Build{{0x00, 0x01, 0x00, 0x00}, false}; }
// Differs from le() only in the second header byte and in making u32 write the most significant
// byte first.
Build be() { return Build{{0x00, 0x00, 0x00, 0x00}, true}; }

// 36 characters, so its string takes 4 + 36 + 1 = 41 bytes and needs 3 padding bytes before the
// next field.
constexpr std::string_view uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

// encoded_size must predict encode's output length exactly, and decode must give back an equal
// message.
template <class Msg> void expect_round_trip(const Msg& message) {
  const Bytes bytes = encode(message);
  EXPECT_EQ(bytes.size(), encoded_size(message));
  EXPECT_EQ(decode<Msg>(bytes), message);
}

// A plain function pointer type, so decoders of different messages fit in one table.
template <class Msg> bool decodes(std::span<const std::uint8_t> payload) { return decode<Msg>(payload).has_value(); }

TEST(MessagesTest, RequestExampleBytes) {
  const RpcReqMsg request{std::string(uuid), R"({"api_id":2001})", ""};
  // 73 = 4 header + 41 uuid string + 3 padding + 20 for the 15-character header string + 5 for the
  // empty body. The body needs no padding because it starts at body offset 64.
  const Bytes expected = le().string(uuid).raw({0, 0, 0}).string(R"({"api_id":2001})").string("").bytes;
  ASSERT_EQ(expected.size(), 73u);

  EXPECT_EQ(encoded_size(request), 73u);
  EXPECT_EQ(encode(request), expected);

  // Into a dirty, larger buffer: padding comes out zero and nothing past the payload is touched.
  Bytes buffer(80, 0xAA);
  ASSERT_TRUE(encode_into(request, buffer));
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 73), expected);
  EXPECT_TRUE(std::all_of(buffer.begin() + 73, buffer.end(), [](auto b) { return b == 0xAA; }));

  Bytes short_buffer(72, 0xAA);
  // One byte short of 73, so encode_into reports failure.
  EXPECT_FALSE(encode_into(request, short_buffer));
}

TEST(MessagesTest, FixedLayouts) {
  struct Case {
    const char* name;
    Bytes encoded;
    Bytes expected;
  };
  // Each case compares encode's output with a literal payload, including negative and
  // 16-bit-maximum values and an empty SafeMode.
  const std::vector<Case> cases = {
      {"gripper",
       encode(GripperControl{.hand = 1, .position = 0, .force = 500, .speed = 500}),
       {0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0xF4, 0x01, 0x00, 0x00, 0xF4, 0x01, 0x00, 0x00}},
      {"gripper negative",
       encode(GripperControl{.hand = 0, .position = -2, .force = 0, .speed = 65535}),
       {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFE, 0xFF,
        0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}},
      {"light", encode(LightControlMsg{.r = 1, .g = 2, .b = 255}), {0x00, 0x01, 0x00, 0x00, 0x01, 0x02, 0xFF}},
      {"safe mode", encode(SafeMode{{7, 8, 9}}), {0x00, 0x01, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07, 0x08, 0x09}},
      {"safe mode empty", encode(SafeMode{}), {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.encoded, c.expected);
  }
}

TEST(MessagesTest, RoundTrips) {
  // 1 << 20 = 1048576 characters, well past the 1024-byte initial size the type support declares
  // for string messages.
  const std::string long_body(1 << 20, 'x');
  expect_round_trip(RpcReqMsg{std::string(uuid), R"({"api_id":2001})", long_body});
  // All strings empty: each still takes a length field and a NUL.
  expect_round_trip(RpcReqMsg{});
  // Lengths of 1, 0 and 2 characters leave each string ending at a different offset, so every
  // padding amount gets used.
  expect_round_trip(RpcReqMsg{"a", "", "bc"});  // each string ends at a different alignment
  // Multi-byte UTF-8 in the body must survive unchanged.
  expect_round_trip(RpcRespMsg{std::string(uuid), R"({"status":0})", "héllo, 世界 🤖"});
  expect_round_trip(RpcRespMsg{"", "", long_body});
  // The extremes of each field.
  expect_round_trip(GripperControl{.hand = 255, .position = INT32_MIN, .force = INT32_MAX, .speed = -1});
  expect_round_trip(GripperControl{});
  expect_round_trip(LightControlMsg{.r = 0, .g = 128, .b = 255});
  expect_round_trip(SafeMode{});
  expect_round_trip(SafeMode{Bytes(1000, 0x5A)});
}

TEST(MessagesTest, ReadsBigEndian) {
  // Same padding rule as little-endian: "id" ends at body offset 7, so one zero precedes the next
  // length.
  const Bytes response = be().string("id").raw({0}).string("{}").raw({0}).string("").bytes;
  EXPECT_EQ(decode<RpcRespMsg>(response), (RpcRespMsg{"id", "{}", ""}));

  // Hand 1 plus padding, then three big-endian 32-bit values; 0xFFFFFFFF reads as position -1, and
  // 70000 is kept whole in speed.
  const Bytes gripper = be().raw({1, 0, 0, 0}).u32(0xFFFFFFFF).u32(500).u32(70000).bytes;
  EXPECT_EQ(decode<GripperControl>(gripper), (GripperControl{.hand = 1, .position = -1, .force = 500, .speed = 70000}));

  // A big-endian count of 2, then the two bytes.
  const Bytes safe_mode = be().u32(2).raw({4, 5}).bytes;
  EXPECT_EQ(decode<SafeMode>(safe_mode), (SafeMode{{4, 5}}));
}

TEST(MessagesTest, ReadsPaddedPayloads) {
  // The writer pads the payload to a multiple of 4 and says how many bytes it added.
  const RpcRespMsg response{std::string(uuid), R"({"status":0})", ""};
  Bytes padded = encode(response);
  // 4 + 41 + 3 + 17 for the 12-character status header + 3 padding + 5 = 73 bytes, and 73 mod 4 is
  // 1, so three added bytes bring it to 76.
  ASSERT_EQ(padded.size() % 4, 1u);
  // The last header byte carries the padding count, which the decoder must drop from the end.
  padded[3] = 3;
  padded.insert(padded.end(), {0, 0, 0});
  EXPECT_EQ(decode<RpcRespMsg>(padded), response);

  // Seven bytes of header and colour values plus one padding byte, declared as 1 in the header.
  const Bytes light = {0x00, 0x01, 0x00, 0x01, 10, 20, 30, 0};
  EXPECT_EQ(decode<LightControlMsg>(light), (LightControlMsg{10, 20, 30}));
}

TEST(MessagesTest, RejectsEveryTruncation) {
  const std::vector<Bytes> payloads = {
      encode(RpcReqMsg{std::string(uuid), R"({"api_id":2001})", ""}),
      encode(RpcRespMsg{"a", "bc", "def"}),
      encode(GripperControl{.hand = 1, .position = 2, .force = 3, .speed = 4}),
      encode(LightControlMsg{1, 2, 3}),
      encode(SafeMode{{1, 2, 3}}),
  };
  const std::vector<bool (*)(std::span<const std::uint8_t>)> readers = {
      decodes<RpcReqMsg>, decodes<RpcRespMsg>, decodes<GripperControl>, decodes<LightControlMsg>, decodes<SafeMode>};
  for (std::size_t type = 0; type < payloads.size(); ++type) {
    const std::span<const std::uint8_t> whole(payloads[type]);
    ASSERT_TRUE(readers[type](whole));
    // Every proper prefix, from empty to one byte short, must fail, so no field may be missing and
    // every length is checked against what remains.
    for (std::size_t length = 0; length < whole.size(); ++length) {
      SCOPED_TRACE(::testing::Message() << "type " << type << ", length " << length);
      EXPECT_FALSE(readers[type](whole.first(length)));
    }
  }
}

TEST(MessagesTest, RejectsMalformedPayloads) {
  // Completes a response after a spoilt first string, so nothing else is wrong with it.
  const auto rest = [](Build b) { return b.pad().string("{}").pad().string("").bytes; };
  const Bytes body = rest(le().string("abc"));
  ASSERT_TRUE(decodes<RpcRespMsg>(body));
  // Copies the valid body and changes only its first two header bytes.
  const auto with_encapsulation = [&](std::uint8_t first, std::uint8_t second) {
    Bytes bytes = body;
    bytes[0] = first;
    bytes[1] = second;
    return bytes;
  };
  struct Case {
    const char* name;
    Bytes payload;
    bool (*reader)(std::span<const std::uint8_t>) = decodes<RpcRespMsg>;
  };
  // Other encapsulation identifiers, a non-zero first byte, zero or excessive lengths, a missing
  // NUL, invalid UTF-8 and sequence counts beyond the payload must all be rejected.
  const std::vector<Case> cases = {
      {"PL_CDR_BE", with_encapsulation(0x00, 0x02)},
      {"PL_CDR_LE", with_encapsulation(0x00, 0x03)},
      {"XCDR2 plain BE", with_encapsulation(0x00, 0x06)},
      {"XCDR2 plain LE", with_encapsulation(0x00, 0x07)},
      {"XCDR2 delimited LE", with_encapsulation(0x00, 0x09)},
      {"XCDR2 parameter list LE", with_encapsulation(0x00, 0x0B)},
      {"first byte set", with_encapsulation(0x01, 0x01)},
      {"first byte high", with_encapsulation(0x80, 0x01)},
      {"length zero", rest(le().u32(0))},
      {"length beyond payload", rest(le().u32(1000).text("abc").raw({0}))},
      {"length far beyond payload", rest(le().u32(0xFFFFFFFF).text("abc").raw({0}))},
      {"length one past payload", le().string("id").raw({0}).string("{}").raw({0}).u32(2).raw({0}).bytes},
      {"no NUL", rest(le().u32(4).text("abcd"))},
      {"no NUL, last string", le().string("id").raw({0}).string("{}").raw({0}).u32(1).text("x").bytes},
      {"invalid byte", rest(le().u32(4)
                                .text("a\xFF"
                                      "b")
                                .raw({0}))},
      {"overlong NUL", rest(le().u32(3).text("\xC0\x80").raw({0}))},
      {"surrogate", rest(le().u32(4).text("\xED\xA0\x80").raw({0}))},
      {"cut character", rest(le().u32(3).text("\xE2\x82").raw({0}))},
      {"sequence count beyond payload", le().u32(4).raw({1, 2, 3}).bytes, decodes<SafeMode>},
      {"sequence count far beyond payload", le().u32(0xFFFFFFF0).raw({1, 2, 3}).bytes, decodes<SafeMode>},
      {"gripper unknown encapsulation",
       {0x00, 0x03, 0x00, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       decodes<GripperControl>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag spans only the decode call, so building the case does not count.
    tracking_allocations = true;
    largest_allocation = 0;
    const bool accepted = c.reader(c.payload);
    tracking_allocations = false;
    EXPECT_FALSE(accepted);
    // No decode may allocate more than the payload holds, even when a length field claims
    // 0xFFFFFFFF.
    EXPECT_LE(largest_allocation, c.payload.size());
  }
}

TEST(MessagesTest, PeekUuidReadsTheFirstStringOnly) {
  // A length of 1000 with nothing behind it spoils what follows the first string, which peek_uuid
  // must not read.
  const auto spoilt_rest = [](Build b) { return b.pad().u32(1000).bytes; };
  // Any fault in the header or first string gives nullopt; an empty first string is a valid
  // result, distinct from nullopt.
  const std::vector<std::pair<Bytes, std::optional<std::string_view>>> cases = {
      {encode(RpcRespMsg{std::string(uuid), R"({"status":0})", "{}"}), uuid},
      {be().string("id").raw({0}).string("{}").raw({0}).string("").bytes, "id"},
      {spoilt_rest(le().string("mine")), "mine"},
      {spoilt_rest(le().string("")), ""},
      {{0x00, 0x03, 0x00, 0x00, 3, 0, 0, 0, 'a', 'b', 0}, std::nullopt},
      {spoilt_rest(le().u32(0)), std::nullopt},
      {le().u32(5).text("abc").raw({0}).bytes, std::nullopt},
      {le().u32(0xFFFFFFFF).text("abc").raw({0}).bytes, std::nullopt},
      {spoilt_rest(le().u32(4).text("abcd")), std::nullopt},
      {spoilt_rest(le().u32(4)
                       .text("a\xFF"
                             "b")
                       .raw({0})),
       std::nullopt},
      {{0x00, 0x01, 0x00}, std::nullopt},
      {{0x00, 0x01, 0x00, 0x00, 4, 0, 0}, std::nullopt},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(peek_uuid(cases[i].first), cases[i].second);
  }
}

TEST(MessagesTest, TypeSupportRoundTrip) {
  RpcReqMsg request{std::string(uuid), R"({"api_id":2001})", std::string(1 << 20, '{')};
  // Its type name must be the one shown, since that name is what identifies the type on the topic.
  auto type = type_support<RpcReqMsg>();
  EXPECT_STREQ(type.get_type_name().c_str(), "tarsel_msgs::msg::dds_::RpcReqMsg_");
  EXPECT_FALSE(type->m_isGetKeyDefined);

  // The payload is sized from the provider, so it must count the whole 1 << 20-character body.
  const std::uint32_t size = type.get_serialized_size_provider(&request)();
  ASSERT_EQ(size, encoded_size(request));
  SerializedPayload payload(size);
  // Filled with 0xAA, so the comparison with encode shows serialize writes every byte, padding
  // included.
  std::fill_n(payload.data, size, 0xAA);
  ASSERT_TRUE(type.serialize(&request, &payload));
  EXPECT_EQ(payload.length, size);
  EXPECT_EQ(payload.encapsulation, CDR_LE);
  EXPECT_EQ(Bytes(payload.data, payload.data + payload.length), encode(request));

  // A fresh sample from the type support, which deserialize fills and delete_data releases.
  void* sample = type.create_data();
  ASSERT_TRUE(type.deserialize(&payload, sample));
  EXPECT_EQ(*static_cast<RpcReqMsg*>(sample), request);

  // Only the first `length` bytes count, whatever follows in the buffer.
  payload.length -= 1;
  // Now one byte short of the encoded size, so decoding fails as in the truncation test.
  EXPECT_FALSE(type.deserialize(&payload, sample));
  type.delete_data(sample);

  // One byte smaller than needed, so serialize refuses it.
  SerializedPayload small(size - 1);
  EXPECT_FALSE(type.serialize(&request, &small));
}

TEST(MessagesTest, TypeSupportOfEachType) {
  // For each type this checks the name, the initial m_typeSize, bytes equal to encode, a round
  // trip, and that get_key gives no key.
  const auto check = [](auto message, std::string_view name, std::uint32_t initial_size) {
    using Msg = decltype(message);
    SCOPED_TRACE(name);
    auto type = type_support<Msg>();
    EXPECT_EQ(type.get_type_name(), name);
    EXPECT_EQ(type->m_typeSize, initial_size);
    SerializedPayload payload(type.get_serialized_size_provider(&message)());
    ASSERT_TRUE(type.serialize(&message, &payload));
    EXPECT_EQ(Bytes(payload.data, payload.data + payload.length), encode(message));
    Msg read{};
    ASSERT_TRUE(type.deserialize(&payload, &read));
    EXPECT_EQ(read, message);
    eprosima::fastrtps::rtps::InstanceHandle_t handle;
    EXPECT_FALSE(type.get_key(&message, &handle));
  };
  // String and sequence types start at 1024. The fixed layouts declare their exact size, header
  // included: 4 + 16 = 20 for GripperControl and 4 + 3 = 7 for LightControlMsg.
  check(RpcRespMsg{"u", "h", "b"}, "tarsel_msgs::msg::dds_::RpcRespMsg_", 1024);
  check(GripperControl{.hand = 1, .position = 0, .force = 500, .speed = 500},
        "tarsel_interface::msg::dds_::GripperControl_", 20);
  check(LightControlMsg{1, 2, 3}, "tarsel_interface::msg::dds_::LightControlMsg_", 7);
  check(SafeMode{{1}}, "tarsel_msgs::msg::dds_::BinaryData_", 1024);
}

}  // namespace
}  // namespace tarsel::dds
