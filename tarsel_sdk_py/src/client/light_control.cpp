/*
 * Exposes LightControlClient to Python with two methods: set_led_light_color takes three Uint8
 * arguments and stop_led_light_control takes none.
 */
#include <tuple>

#include "client/light_control.h"
#include "client/register.h"
#include "toolkit/client_class.h"
#include "toolkit/registry.h"

// The LED light client.
namespace tarsel::py {
namespace {

using Client = ClientClass<LightControlClient, light_control_api>;
// The trailing empty entry ends the CPython method table.
PyMethodDef client_methods[] = {
    Client::method<"set_led_light_color", &LightControlClient::set_led_light_color, Uint8, Uint8, Uint8>(),
    Client::method<"stop_led_light_control", &LightControlClient::stop_led_light_control>(),
    {},
};

constexpr auto classes = std::tuple{client_class<Client>("LightControlClient", client_methods)};

}  // namespace

// Returns the one client row for registration.
std::span<const ClassRow> light_control_classes() { return class_table<classes>(); }

}  // namespace tarsel::py
