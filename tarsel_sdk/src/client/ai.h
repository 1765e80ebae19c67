/*
 * Declares the conversation and speech services: their api_id enums, and a constexpr table for
 * each that ties an id to its operation name and, for operations with an argument, that argument's
 * name. It also declares the parameter structs that write themselves as JSON bodies, and the two
 * clients. The clients derive from ServiceClient instantiated with themselves. Each exposes its
 * table as the static member api and befriends the base. Client methods name an operation, and the
 * table maps that name back to its id.
 */
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "client/operation.h"
#include "client/service_client.h"
#include "dds/rpc.h"
#include "dds/topics.h"
#include "types/duration.h"
#include "types/error.h"

namespace tarsel {

// Numbered consecutively from 2000; the numbers are what requests carry as api_id.
enum class AiApiId : std::int32_t {
  start_ai_chat = 2000,
  stop_ai_chat = 2001,
  speak = 2002,
  start_face_tracking = 2003,
  stop_face_tracking = 2004,
};

// Two groups: recognition at 1000–1001, synthesis at 1050–1052.
enum class LuiApiId : std::int32_t {
  start_asr = 1000,
  stop_asr = 1001,
  start_tts = 1050,
  stop_tts = 1051,
  send_tts_text = 1052,
};

// Entries name the argument only for operations that take one; here both are called "param". The
// topic selects the service, and "AI" is the table's label.
inline constexpr auto ai_api = service_api<AiApiId>(dds::service_topic::ai, "AI",
                                                    {
                                                        {AiApiId::start_ai_chat, "start_ai_chat", {"param"}},
                                                        {AiApiId::stop_ai_chat, "stop_ai_chat"},
                                                        {AiApiId::speak, "speak", {"param"}},
                                                        {AiApiId::start_face_tracking, "start_face_tracking"},
                                                        {AiApiId::stop_face_tracking, "stop_face_tracking"},
                                                    });

// start_tts names its argument "config", as LuiClient::start_tts does, while send_tts_text uses
// "param".
inline constexpr auto lui_api = service_api<LuiApiId>(dds::service_topic::lui, "speech",
                                                      {
                                                          {LuiApiId::start_asr, "start_asr"},
                                                          {LuiApiId::stop_asr, "stop_asr"},
                                                          {LuiApiId::start_tts, "start_tts", {"config"}},
                                                          {LuiApiId::stop_tts, "stop_tts"},
                                                          {LuiApiId::send_tts_text, "send_tts_text", {"param"}},
                                                      });

// Bodies are compact JSON objects with their keys in declaration order and every field present.

struct AsrConfig {
  std::int32_t interrupt_speech_duration = 0;
  std::vector<std::string> interrupt_keywords;
  // Defaulted equality compares every field in turn, keyword lists included.
  friend bool operator==(const AsrConfig&, const AsrConfig&) = default;
};

struct LlmConfig {
  std::string system_prompt;
  std::string welcome_msg;
  std::string prompt_name;
  friend bool operator==(const LlmConfig&, const LlmConfig&) = default;
};

struct TtsConfig {
  std::string voice_type;
  std::vector<std::int8_t> ignore_bracket_text;
  friend bool operator==(const TtsConfig&, const TtsConfig&) = default;
};

// to_json nests the three configs as objects between the two flags, in this field order.
struct StartAiChatParameter {
  bool interrupt_mode = false;
  AsrConfig asr_config;
  LlmConfig llm_config;
  TtsConfig tts_config;
  bool enable_face_tracking = false;
  // On failure the JSON writer's message (a string that is not UTF-8).
  std::expected<std::string, std::string> to_json() const;
  // Equality goes through the nested configs' own defaulted operators.
  friend bool operator==(const StartAiChatParameter&, const StartAiChatParameter&) = default;
};

struct SpeakParameter {
  std::string msg;
  std::expected<std::string, std::string> to_json() const;
  friend bool operator==(const SpeakParameter&, const SpeakParameter&) = default;
};

struct LuiTtsConfig {
  std::string voice_type;
  std::expected<std::string, std::string> to_json() const;
  friend bool operator==(const LuiTtsConfig&, const LuiTtsConfig&) = default;
};

struct LuiTtsParameter {
  std::string text;
  std::expected<std::string, std::string> to_json() const;
  friend bool operator==(const LuiTtsParameter&, const LuiTtsParameter&) = default;
};

// The robot's conversation service. Each operation is one blocking RPC with the default
// time-out; operations without arguments send an empty body.
class AiClient : public ServiceClient<AiClient> {
 public:
  // A reference to ai_api, so the client shares the one constexpr table rather than holding a
  // copy.
  static constexpr const auto& api = ai_api;

  // Marked nodiscard so that a failed Result cannot be dropped unseen.
  [[nodiscard]] Result<void> start_ai_chat(const StartAiChatParameter& param);
  [[nodiscard]] Result<void> stop_ai_chat();
  [[nodiscard]] Result<void> speak(const SpeakParameter& param);
  [[nodiscard]] Result<void> start_face_tracking();
  [[nodiscard]] Result<void> stop_face_tracking();

 private:
  // The friendship lets the base reach the private parts, and the using-declaration inherits the
  // base's constructors.
  friend ServiceClient;
  using ServiceClient::ServiceClient;
};

// The robot's speech recognition and synthesis service, as AiClient.
class LuiClient : public ServiceClient<LuiClient> {
 public:
  // A reference to lui_api, in the same way as AiClient::api.
  static constexpr const auto& api = lui_api;

  [[nodiscard]] Result<void> start_asr();
  [[nodiscard]] Result<void> stop_asr();
  // The body written from config has the single key voice_type.
  [[nodiscard]] Result<void> start_tts(const LuiTtsConfig& config);
  [[nodiscard]] Result<void> stop_tts();
  [[nodiscard]] Result<void> send_tts_text(const LuiTtsParameter& param);

 private:
  // Set up in the same way as AiClient's friend and inherited constructors.
  friend ServiceClient;
  using ServiceClient::ServiceClient;
};

}  // namespace tarsel
