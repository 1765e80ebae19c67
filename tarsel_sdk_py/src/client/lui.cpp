/*
 * Exposes LuiClient and its two single-text parameter records to Python, as rows that lui_classes
 * returns for registration.
 */
#include <tuple>

#include "client/ai.h"
#include "client/register.h"
#include "toolkit/client_class.h"
#include "toolkit/registry.h"
#include "toolkit/value_class.h"

// The speech client and its parameter classes, which keep Python's repr.
namespace tarsel::py {
namespace {

using Client = ClientClass<LuiClient, lui_api>;
// start_tts and send_tts_text each take one record, LuiTtsConfig and LuiTtsParameter respectively;
// the other methods take no arguments. The empty entry ends the table.
PyMethodDef client_methods[] = {
    Client::method<"start_asr", &LuiClient::start_asr>(),
    Client::method<"stop_asr", &LuiClient::stop_asr>(),
    Client::method<"start_tts", &LuiClient::start_tts, RecordOf<LuiTtsConfig>>(),
    Client::method<"stop_tts", &LuiClient::stop_tts>(),
    Client::method<"send_tts_text", &LuiClient::send_tts_text, RecordOf<LuiTtsParameter>>(),
    {},
};

// The records come before LuiClient, and this order carries into __all__.
constexpr auto classes = std::tuple{
    value_class("LuiTtsConfig", Access::read_only, {field<&LuiTtsConfig::voice_type, Text>("voice_type")},
                {.repr = python_repr}),
    value_class("LuiTtsParameter", Access::read_only, {field<&LuiTtsParameter::text, Text>("text")},
                {.repr = python_repr}),
    client_class<Client>("LuiClient", client_methods),
};

}  // namespace

std::span<const ClassRow> lui_classes() { return class_table<classes>(); }

}  // namespace tarsel::py
