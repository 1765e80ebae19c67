#include "client/ai.h"

#include <utility>

#include "dds/topics.h"
#include "types/expected_macros.h"
#include "types/json_writer.h"

namespace tarsel {
namespace {

json::Item item(const AsrConfig& config) {
  return json::Object{{"interrupt_speech_duration", config.interrupt_speech_duration},
                      {"interrupt_keywords", config.interrupt_keywords}};
}

json::Item item(const LlmConfig& config) {
  return json::Object{{"system_prompt", config.system_prompt},
                      {"welcome_msg", config.welcome_msg},
                      {"prompt_name", config.prompt_name}};
}

json::Item item(const TtsConfig& config) {
  return json::Object{{"voice_type", config.voice_type}, {"ignore_bracket_text", config.ignore_bracket_text}};
}

}  // namespace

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

Result<std::shared_ptr<AiClient>> AiClient::create() {
  return with_options({.service_topic = std::string(dds::service_topic::ai)});
}

Result<std::shared_ptr<AiClient>> AiClient::with_startup_wait(Duration startup_wait) {
  return with_options({.service_topic = std::string(dds::service_topic::ai), .startup_wait = startup_wait});
}

Result<std::shared_ptr<AiClient>> AiClient::with_options(dds::RpcClientOptions options) {
  TARSEL_ASSIGN_OR_RETURN(std::shared_ptr<dds::RpcClient> rpc, dds::RpcClient::create(std::move(options)));
  return std::shared_ptr<AiClient>(new AiClient(std::move(rpc)));
}

Result<void> AiClient::start_ai_chat(const StartAiChatParameter& param) {
  return rpc_->call_serialized_void(AiApiId::start_ai_chat, param);
}

Result<void> AiClient::stop_ai_chat() { return rpc_->call_void(AiApiId::stop_ai_chat, std::string()); }

Result<void> AiClient::speak(const SpeakParameter& param) { return rpc_->call_serialized_void(AiApiId::speak, param); }

Result<void> AiClient::start_face_tracking() { return rpc_->call_void(AiApiId::start_face_tracking, std::string()); }

Result<void> AiClient::stop_face_tracking() { return rpc_->call_void(AiApiId::stop_face_tracking, std::string()); }

Result<std::shared_ptr<LuiClient>> LuiClient::create() {
  return with_options({.service_topic = std::string(dds::service_topic::lui)});
}

Result<std::shared_ptr<LuiClient>> LuiClient::with_startup_wait(Duration startup_wait) {
  return with_options({.service_topic = std::string(dds::service_topic::lui), .startup_wait = startup_wait});
}

Result<std::shared_ptr<LuiClient>> LuiClient::with_options(dds::RpcClientOptions options) {
  TARSEL_ASSIGN_OR_RETURN(std::shared_ptr<dds::RpcClient> rpc, dds::RpcClient::create(std::move(options)));
  return std::shared_ptr<LuiClient>(new LuiClient(std::move(rpc)));
}

Result<void> LuiClient::start_asr() { return rpc_->call_void(LuiApiId::start_asr, std::string()); }

Result<void> LuiClient::stop_asr() { return rpc_->call_void(LuiApiId::stop_asr, std::string()); }

Result<void> LuiClient::start_tts(const LuiTtsConfig& config) {
  return rpc_->call_serialized_void(LuiApiId::start_tts, config);
}

Result<void> LuiClient::stop_tts() { return rpc_->call_void(LuiApiId::stop_tts, std::string()); }

Result<void> LuiClient::send_tts_text(const LuiTtsParameter& param) {
  return rpc_->call_serialized_void(LuiApiId::send_tts_text, param);
}

}  // namespace tarsel
