/*
 * Exposes AiClient and the parameter records it takes to Python. client_methods maps Python method
 * names to AiClient members, and classes lists the record classes followed by the client class.
 * ai_classes turns that tuple into a span of rows through class_table, for register_classes to
 * add.
 */
#include <tuple>

#include "client/ai.h"
#include "client/register.h"
#include "toolkit/client_class.h"
#include "toolkit/registry.h"
#include "toolkit/value_class.h"

// The AI chat client and its parameter classes, which keep Python's repr.
namespace tarsel::py {
namespace {

using Client = ClientClass<AiClient, ai_api>;
// Each entry names the Python method and the AiClient member it calls; any types after the member
// give its Python arguments in order. Only start_ai_chat and speak take an argument, one record
// each. The empty entry ends the CPython method table.
PyMethodDef client_methods[] = {
    Client::method<"start_ai_chat", &AiClient::start_ai_chat, RecordOf<StartAiChatParameter>>(),
    Client::method<"stop_ai_chat", &AiClient::stop_ai_chat>(),
    Client::method<"speak", &AiClient::speak, RecordOf<SpeakParameter>>(),
    Client::method<"start_face_tracking", &AiClient::start_face_tracking>(),
    Client::method<"stop_face_tracking", &AiClient::stop_face_tracking>(),
    {},
};

// The row order here becomes the order in __all__. Every record here is read_only and uses
// python_repr, and StartAiChatParameter's nested fields reuse the three config classes listed
// before it.
constexpr auto classes = std::tuple{
    value_class("TtsConfig", Access::read_only,
                {field<&TtsConfig::voice_type, Text>("voice_type"),
                 field<&TtsConfig::ignore_bracket_text, ListOf<Int8>>("ignore_bracket_text")},
                {.repr = python_repr}),
    value_class(
        "LlmConfig", Access::read_only,
        {field<&LlmConfig::system_prompt, Text>("system_prompt"), field<&LlmConfig::welcome_msg, Text>("welcome_msg"),
         field<&LlmConfig::prompt_name, Text>("prompt_name")},
        {.repr = python_repr}),
    value_class("AsrConfig", Access::read_only,
                {field<&AsrConfig::interrupt_speech_duration, Int32>("interrupt_speech_duration"),
                 field<&AsrConfig::interrupt_keywords, ListOf<Text>>("interrupt_keywords")},
                {.repr = python_repr}),
    value_class("StartAiChatParameter", Access::read_only,
                {field<&StartAiChatParameter::interrupt_mode, Bool>("interrupt_mode"),
                 field<&StartAiChatParameter::asr_config, RecordOf<AsrConfig>>("asr_config"),
                 field<&StartAiChatParameter::llm_config, RecordOf<LlmConfig>>("llm_config"),
                 field<&StartAiChatParameter::tts_config, RecordOf<TtsConfig>>("tts_config"),
                 field<&StartAiChatParameter::enable_face_tracking, Bool>("enable_face_tracking")},
                {.repr = python_repr}),
    value_class("SpeakParameter", Access::read_only, {field<&SpeakParameter::msg, Text>("msg")}, {.repr = python_repr}),
    client_class<Client>("AiClient", client_methods),
};

}  // namespace

std::span<const ClassRow> ai_classes() { return class_table<classes>(); }

}  // namespace tarsel::py
