/*
 * Builds the JSON request bodies for the conversation and speech parameters and runs each client
 * operation as one service call. Nested configs become json::Object items through the local item
 * overloads and are then placed inside the parent object, so each body is a single write.
 * Operations that take an argument pass the result of record_body on that argument to
 * call_with_body. The others use call. Each template argument is the operation's name as listed in
 * the service's table.
 */
#include "client/ai.h"

#include <utility>

#include "client/request_body.h"
#include "types/json_writer.h"

namespace tarsel {
namespace {

// Keys follow the field order of AsrConfig, which keeps every body's keys in declaration order.
json::Item item(const AsrConfig& config) {
  return json::Object{{"interrupt_speech_duration", config.interrupt_speech_duration},
                      {"interrupt_keywords", config.interrupt_keywords}};
}

// All three strings are written even when empty, since every field is present in the body.
json::Item item(const LlmConfig& config) {
  return json::Object{{"system_prompt", config.system_prompt},
                      {"welcome_msg", config.welcome_msg},
                      {"prompt_name", config.prompt_name}};
}

// ignore_bracket_text goes in as the vector it is, with no conversion here.
json::Item item(const TtsConfig& config) {
  return json::Object{{"voice_type", config.voice_type}, {"ignore_bracket_text", config.ignore_bracket_text}};
}

}  // namespace

// Any failure reported by json::write passes through as the unexpected value, and no partial body
// is returned.
std::expected<std::string, std::string> StartAiChatParameter::to_json() const {
  return json::write(json::Object{{"interrupt_mode", interrupt_mode},
                                  {"asr_config", item(asr_config)},
                                  {"llm_config", item(llm_config)},
                                  {"tts_config", item(tts_config)},
                                  {"enable_face_tracking", enable_face_tracking}});
}

std::expected<std::string, std::string> SpeakParameter::to_json() const {
  return json::write(json::Object{{"msg", msg}});
}

std::expected<std::string, std::string> LuiTtsConfig::to_json() const {
  return json::write(json::Object{{"voice_type", voice_type}});
}

std::expected<std::string, std::string> LuiTtsParameter::to_json() const {
  return json::write(json::Object{{"text", text}});
}

Result<void> AiClient::start_ai_chat(const StartAiChatParameter& param) {
  return call_with_body<"start_ai_chat">(record_body(param));
}

// Has no argument, so nothing is serialized and no body is built.
Result<void> AiClient::stop_ai_chat() { return call<"stop_ai_chat">(); }

Result<void> AiClient::speak(const SpeakParameter& param) { return call_with_body<"speak">(record_body(param)); }

Result<void> AiClient::start_face_tracking() { return call<"start_face_tracking">(); }

Result<void> AiClient::stop_face_tracking() { return call<"stop_face_tracking">(); }

Result<void> LuiClient::start_asr() { return call<"start_asr">(); }

Result<void> LuiClient::stop_asr() { return call<"stop_asr">(); }

// The body has the single key voice_type.
Result<void> LuiClient::start_tts(const LuiTtsConfig& config) {
  return call_with_body<"start_tts">(record_body(config));
}

Result<void> LuiClient::stop_tts() { return call<"stop_tts">(); }

// The body has the single key text.
Result<void> LuiClient::send_tts_text(const LuiTtsParameter& param) {
  return call_with_body<"send_tts_text">(record_body(param));
}

}  // namespace tarsel
