#include "client/light_control.h"
#include "client/register.h"
#include "lib.h"
#include "toolkit/client_class.h"

// The LED light client.
namespace tarsel::py {
namespace {

using Client = ClientClass<LightControlClient>;
PyMethodDef client_methods[] = {
    Client::method<"set_led_light_color($self, r, g, b)", &LightControlClient::set_led_light_color, Uint8, Uint8,
                   Uint8>(),
    Client::method<"stop_led_light_control($self)", &LightControlClient::stop_led_light_control>(),
    {},
};

}  // namespace

PyResult<void> register_light_control(PyObject* module) {
  return add_class(module, Client::create("LightControlClient", "LightControlClient(startup_wait_sec=None)\n--\n\n",
                                          client_methods));
}

}  // namespace tarsel::py
