#include "dds/messages.h"

#include <algorithm>
#include <concepts>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

#include <fastcdr/Cdr.h>
#include <fastcdr/FastBuffer.h>
#include <fastcdr/exceptions/Exception.h>
#include <fastdds/rtps/common/InstanceHandle.h>
#include <fastdds/rtps/common/SerializedPayload.h>
#include <fastdds/dds/topic/TopicDataType.hpp>

#include "types/text.h"

namespace tarsel::dds {
namespace {

namespace cdr = eprosima::fastcdr;
using eprosima::fastrtps::rtps::InstanceHandle_t;
using eprosima::fastrtps::rtps::SerializedPayload_t;

constexpr std::size_t encapsulation_size = 4;
constexpr std::size_t max_length = std::numeric_limits<std::uint32_t>::max();

template <class M, class T>
concept message_of = std::same_as<std::remove_const_t<M>, T>;

// Each message's fields, once, in wire order: sizing, writing and reading all walk this list.
// A visitor returns false to stop the walk.
template <class M, class F>
requires message_of<M, RpcReqMsg> || message_of<M, RpcRespMsg>
bool fields(M& m, F& f) { return f(m.uuid) && f(m.header) && f(m.body); }

template <message_of<GripperControl> M, class F> bool fields(M& m, F& f) {
  return f(m.hand) && f(m.position) && f(m.force) && f(m.speed);
}

template <message_of<LightControlMsg> M, class F> bool fields(M& m, F& f) { return f(m.r) && f(m.g) && f(m.b); }

template <message_of<SafeMode> M, class F> bool fields(M& m, F& f) { return f(m.data); }

// Positions count from the end of the encapsulation header, where CDR alignment restarts.
struct Sizer {
  std::size_t position = 0;

  template <class T>
  requires std::is_arithmetic_v<T>
  bool operator()(T) {
    position += cdr::Cdr::alignment(position, sizeof(T)) + sizeof(T);
    return true;
  }
  bool operator()(const std::string& value) { return counted(value.size() + 1); }
  bool operator()(const std::vector<std::uint8_t>& value) { return counted(value.size()); }

  bool counted(std::size_t bytes) {
    position += cdr::Cdr::alignment(position, 4) + 4 + bytes;
    return true;
  }
};

struct Writer {
  cdr::Cdr& out;

  template <class T>
  requires std::is_arithmetic_v<T>
  bool operator()(T value) {
    out << value;
    return true;
  }

  // Not Fast CDR's string writer: it measures with strlen and would cut a text at a NUL.
  bool operator()(const std::string& value) {
    if (value.size() >= max_length) return false;
    out << static_cast<std::uint32_t>(value.size() + 1);
    out.serializeArray(value.data(), value.size());
    out << '\0';
    return true;
  }

  bool operator()(const std::vector<std::uint8_t>& value) {
    if (value.size() > max_length) return false;
    out << value;
    return true;
  }
};

// The text of a CDR string whose length field said `length` and whose bytes start at `at`, with
// `remaining` bytes left in the payload: nullopt when the bytes run past the payload, lack the
// terminating NUL or are not UTF-8.
std::optional<std::string_view> counted_text(const char* at, std::uint32_t length, std::size_t remaining) {
  if (length == 0 || length > remaining) return std::nullopt;
  const std::string_view counted(at, length);
  if (counted.back() != '\0') return std::nullopt;
  const std::string_view text = counted.substr(0, length - 1);
  if (!text::is_valid_utf8(text)) return std::nullopt;
  return text;
}

struct Reader {
  const cdr::FastBuffer& buffer;
  cdr::Cdr& in;

  template <class T>
  requires std::is_arithmetic_v<T>
  bool operator()(T& value) {
    in >> value;
    return true;
  }

  // Fast CDR's sequence reader checks the count against the bytes left before sizing the vector.
  bool operator()(std::vector<std::uint8_t>& value) {
    in >> value;
    return true;
  }

  // Not Fast CDR's string reader: it accepts a text whose last counted byte is not a NUL. Every
  // check runs before the string is sized.
  bool operator()(std::string& value) {
    std::uint32_t length = 0;
    in >> length;
    const auto text = counted_text(in.getCurrentPosition(), length, remaining());
    if (!text) return false;
    // Read through Cdr rather than jumped over: Cdr skips the alignment of a 4-byte read that
    // follows a 4-byte read, and only its own reads tell it that a byte came in between.
    value.resize(text->size());
    in.deserializeArray(value.data(), value.size());
    char nul = 0;
    in >> nul;
    return true;
  }

  std::size_t remaining() const { return buffer.getBufferSize() - in.getSerializedDataLength(); }
};

// Only these two say a byte order Fast CDR can read plainly: PL_CDR (which Fast CDR 1.0 also
// takes) and the XCDR2 identifiers carry a different body.
bool readable_encapsulation(std::span<const std::uint8_t> payload) {
  return payload.size() >= encapsulation_size && payload[0] == 0x00 && (payload[1] == 0x00 || payload[1] == 0x01);
}

// What Fast DDS preallocates per sample; it grows a buffer for a bigger sample. RPC texts are
// mostly short JSON.
template <class Msg> std::uint32_t initial_payload_size() {
  if constexpr (std::same_as<Msg, GripperControl> || std::same_as<Msg, LightControlMsg>) {
    return static_cast<std::uint32_t>(encoded_size(Msg{}));
  } else {
    return 1024;
  }
}

template <class Msg> class MessageType final : public eprosima::fastdds::dds::TopicDataType {
 public:
  MessageType() {
    setName(std::string(Msg::type_name).c_str());
    m_typeSize = initial_payload_size<Msg>();
    m_isGetKeyDefined = false;
  }

  bool serialize(void* data, SerializedPayload_t* payload) override {
    const auto& message = *static_cast<const Msg*>(data);
    const std::size_t size = encoded_size(message);
    if (size > payload->max_size) return false;
    if (!encode_into(message, std::span(payload->data, size))) return false;
    payload->length = static_cast<std::uint32_t>(size);
    payload->encapsulation = CDR_LE;
    return true;
  }

  bool deserialize(SerializedPayload_t* payload, void* data) override {
    auto message = decode<Msg>(std::span<const std::uint8_t>(payload->data, payload->length));
    if (!message) return false;
    *static_cast<Msg*>(data) = *std::move(message);
    return true;
  }

  std::function<std::uint32_t()> getSerializedSizeProvider(void* data) override {
    return [data] {
      const std::size_t size = encoded_size(*static_cast<const Msg*>(data));
      // A sample that cannot be written reserves nothing; serialize then refuses it.
      return size > max_length ? 0u : static_cast<std::uint32_t>(size);
    };
  }

  void* createData() override { return new Msg(); }
  void deleteData(void* data) override { delete static_cast<Msg*>(data); }

  bool getKey(void*, InstanceHandle_t*, bool) override { return false; }
};

}  // namespace

template <class Msg> std::size_t encoded_size(const Msg& message) {
  Sizer sizer;
  fields(message, sizer);
  return encapsulation_size + sizer.position;
}

template <class Msg> bool encode_into(const Msg& message, std::span<std::uint8_t> out) {
  const std::size_t size = encoded_size(message);
  if (out.size() < size) return false;
  const auto target = out.first(size);
  // Fast CDR 1.0 steps over alignment padding without writing it.
  std::fill(target.begin(), target.end(), std::uint8_t{0});
  cdr::FastBuffer buffer(reinterpret_cast<char*>(target.data()), target.size());
  cdr::Cdr writer(buffer, cdr::Cdr::LITTLE_ENDIANNESS, cdr::Cdr::DDS_CDR);
  try {
    writer.serialize_encapsulation();
    Writer visit{writer};
    return fields(message, visit);
  } catch (const cdr::exception::Exception&) {
    return false;
  }
}

template <class Msg> std::vector<std::uint8_t> encode(const Msg& message) {
  std::vector<std::uint8_t> bytes(encoded_size(message));
  if (!encode_into(message, std::span(bytes))) return {};
  return bytes;
}

template <class Msg> std::optional<Msg> decode(std::span<const std::uint8_t> payload) {
  if (!readable_encapsulation(payload)) return std::nullopt;
  // Fast CDR wants a mutable buffer but only reads from it here.
  cdr::FastBuffer buffer(reinterpret_cast<char*>(const_cast<std::uint8_t*>(payload.data())), payload.size());
  cdr::Cdr reader(buffer, cdr::Cdr::DEFAULT_ENDIAN, cdr::Cdr::DDS_CDR);
  try {
    // Sets the byte order; the option bytes (Cyclone's padding count) need no action, as bytes
    // after the last field are ignored.
    reader.read_encapsulation();
    Msg message;
    Reader visit{buffer, reader};
    if (!fields(message, visit)) return std::nullopt;
    return message;
  } catch (const cdr::exception::Exception&) {
    return std::nullopt;
  }
}

std::optional<std::string_view> peek_uuid(std::span<const std::uint8_t> payload) {
  if (!readable_encapsulation(payload) || payload.size() < encapsulation_size + 4) return std::nullopt;
  const std::uint8_t* length_bytes = payload.data() + encapsulation_size;
  const bool little_endian = payload[1] == 0x01;
  std::uint32_t length = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t byte = length_bytes[little_endian ? i : 3 - i];
    length |= byte << (8 * i);
  }
  const std::size_t remaining = payload.size() - encapsulation_size - 4;
  return counted_text(reinterpret_cast<const char*>(length_bytes + 4), length, remaining);
}

template <class Msg> eprosima::fastdds::dds::TypeSupport type_support() {
  return eprosima::fastdds::dds::TypeSupport(new MessageType<Msg>());
}

#define TARSEL_MESSAGE(Msg)                                               \
  template std::size_t encoded_size<Msg>(const Msg&);                     \
  template bool encode_into<Msg>(const Msg&, std::span<std::uint8_t>);    \
  template std::vector<std::uint8_t> encode<Msg>(const Msg&);             \
  template std::optional<Msg> decode<Msg>(std::span<const std::uint8_t>); \
  template eprosima::fastdds::dds::TypeSupport type_support<Msg>();

TARSEL_MESSAGE(RpcReqMsg)
TARSEL_MESSAGE(RpcRespMsg)
TARSEL_MESSAGE(GripperControl)
TARSEL_MESSAGE(LightControlMsg)
TARSEL_MESSAGE(SafeMode)

#undef TARSEL_MESSAGE

}  // namespace tarsel::dds
