#include "client/ai.h"
#include "client/register.h"
#include "lib.h"
#include "toolkit/client_class.h"
#include "toolkit/value_class.h"
#include "types/expected_macros.h"

// The AI chat client and its parameter classes.
namespace tarsel::py {
namespace {

constexpr Field<TtsConfig> tts_fields[] = {field<&TtsConfig::voice_type, Text>("voice_type"),
                                           field<&TtsConfig::ignore_bracket_text, ListOf<Int8>>("ignore_bracket_text")};

constexpr Field<LlmConfig> llm_fields[] = {field<&LlmConfig::system_prompt, Text>("system_prompt"),
                                           field<&LlmConfig::welcome_msg, Text>("welcome_msg"),
                                           field<&LlmConfig::prompt_name, Text>("prompt_name")};

constexpr Field<AsrConfig> asr_fields[] = {
    field<&AsrConfig::interrupt_speech_duration, Int32>("interrupt_speech_duration"),
    field<&AsrConfig::interrupt_keywords, ListOf<Text>>("interrupt_keywords")};

constexpr Field<StartAiChatParameter> chat_fields[] = {
    field<&StartAiChatParameter::interrupt_mode, Bool>("interrupt_mode"),
    field<&StartAiChatParameter::asr_config, RecordOf<AsrConfig>>("asr_config"),
    field<&StartAiChatParameter::llm_config, RecordOf<LlmConfig>>("llm_config"),
    field<&StartAiChatParameter::tts_config, RecordOf<TtsConfig>>("tts_config"),
    field<&StartAiChatParameter::enable_face_tracking, Bool>("enable_face_tracking")};

constexpr Field<SpeakParameter> speak_fields[] = {field<&SpeakParameter::msg, Text>("msg")};

using Client = ClientClass<AiClient>;
PyMethodDef client_methods[] = {
    Client::method<"start_ai_chat($self, param)", &AiClient::start_ai_chat, RecordOf<StartAiChatParameter>>(),
    Client::method<"stop_ai_chat($self)", &AiClient::stop_ai_chat>(),
    Client::method<"speak($self, param)", &AiClient::speak, RecordOf<SpeakParameter>>(),
    Client::method<"start_face_tracking($self)", &AiClient::start_face_tracking>(),
    Client::method<"stop_face_tracking($self)", &AiClient::stop_face_tracking>(),
    {},
};

}  // namespace

PyResult<void> register_ai(PyObject* module) {
  static const ValueClassSpec<TtsConfig> tts{"TtsConfig", "TtsConfig(voice_type, ignore_bracket_text)\n--\n\n",
                                             tts_fields, Access::read_only};
  static const ValueClassSpec<LlmConfig> llm{"LlmConfig", "LlmConfig(system_prompt, welcome_msg, prompt_name)\n--\n\n",
                                             llm_fields, Access::read_only};
  static const ValueClassSpec<AsrConfig> asr{
      "AsrConfig", "AsrConfig(interrupt_speech_duration, interrupt_keywords)\n--\n\n", asr_fields, Access::read_only};
  static const ValueClassSpec<StartAiChatParameter> chat{
      "StartAiChatParameter",
      "StartAiChatParameter(interrupt_mode, asr_config, llm_config, tts_config, enable_face_tracking)\n--\n\n",
      chat_fields, Access::read_only};
  static const ValueClassSpec<SpeakParameter> speak{"SpeakParameter", "SpeakParameter(msg)\n--\n\n", speak_fields,
                                                    Access::read_only};

  TARSEL_RETURN_IF_ERROR(add_class(module, ValueClass<TtsConfig>::create(tts)));
  TARSEL_RETURN_IF_ERROR(add_class(module, ValueClass<LlmConfig>::create(llm)));
  TARSEL_RETURN_IF_ERROR(add_class(module, ValueClass<AsrConfig>::create(asr)));
  TARSEL_RETURN_IF_ERROR(add_class(module, ValueClass<StartAiChatParameter>::create(chat)));
  TARSEL_RETURN_IF_ERROR(add_class(module, ValueClass<SpeakParameter>::create(speak)));
  return add_class(module, Client::create("AiClient", "AiClient(startup_wait_sec=None)\n--\n\n", client_methods));
}

}  // namespace tarsel::py
