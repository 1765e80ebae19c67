#include "client/ai.h"
#include "client/register.h"
#include "lib.h"
#include "toolkit/client_class.h"
#include "toolkit/value_class.h"
#include "types/expected_macros.h"

// The speech client and its parameter classes.
namespace tarsel::py {
namespace {

constexpr Field<LuiTtsConfig> tts_fields[] = {field<&LuiTtsConfig::voice_type, Text>("voice_type")};
constexpr Field<LuiTtsParameter> text_fields[] = {field<&LuiTtsParameter::text, Text>("text")};

using Client = ClientClass<LuiClient>;
PyMethodDef client_methods[] = {
    Client::method<"start_asr($self)", &LuiClient::start_asr>(),
    Client::method<"stop_asr($self)", &LuiClient::stop_asr>(),
    Client::method<"start_tts($self, config)", &LuiClient::start_tts, RecordOf<LuiTtsConfig>>(),
    Client::method<"stop_tts($self)", &LuiClient::stop_tts>(),
    Client::method<"send_tts_text($self, param)", &LuiClient::send_tts_text, RecordOf<LuiTtsParameter>>(),
    {},
};

}  // namespace

PyResult<void> register_lui(PyObject* module) {
  static const ValueClassSpec<LuiTtsConfig> tts{"LuiTtsConfig", "LuiTtsConfig(voice_type)\n--\n\n", tts_fields,
                                                Access::read_only};
  static const ValueClassSpec<LuiTtsParameter> text{"LuiTtsParameter", "LuiTtsParameter(text)\n--\n\n", text_fields,
                                                    Access::read_only};
  TARSEL_RETURN_IF_ERROR(add_class(module, ValueClass<LuiTtsConfig>::create(tts)));
  TARSEL_RETURN_IF_ERROR(add_class(module, ValueClass<LuiTtsParameter>::create(text)));
  return add_class(module, Client::create("LuiClient", "LuiClient(startup_wait_sec=None)\n--\n\n", client_methods));
}

}  // namespace tarsel::py
