/*
 * Exposes the head camera client to Python. It provides two enumerations and a read-only status
 * record whose raw Int32 status also has a status_enum() method. It also provides a client class
 * with change_mode and get_status, all gathered in one class table returned by z2_camera_classes.
 */
#include <tuple>

#include "client/register.h"
#include "client/z2_camera.h"
#include "toolkit/client_class.h"
#include "toolkit/enum_class.h"
#include "toolkit/registry.h"
#include "toolkit/value_class.h"

// The head camera client, its mode and status enumerations and its status answer.
namespace tarsel::py {
namespace {

// The raw status stays a plain field. This method maps it through status_enum(), and
// member_or_none turns that into an enum member or None.
PyMethodDef status_methods[] = {
    record_method<Z2CameraGetStatusResponse, "status_enum($self)",
                  [](const Z2CameraGetStatusResponse& r) { return member_or_none(r.status_enum()); }>(),
    {},
};

using Client = ClientClass<Z2CameraClient, z2_camera_api>;
// change_mode's single argument goes through Member<CameraSetMode>, so Python passes a mode enum
// member.
PyMethodDef client_methods[] = {
    Client::method<"change_mode", &Z2CameraClient::change_mode, Member<CameraSetMode>>(),
    Client::method<"get_status", &Z2CameraClient::get_status>(),
    {},
};

constexpr auto classes = std::tuple{
    enum_class<CameraSetMode>,
    enum_class<CameraControlStatus>,
    value_class("Z2CameraGetStatusResponse", Access::read_only,
                {field<&Z2CameraGetStatusResponse::status, Int32>("status")}, {.methods = status_methods}),
    client_class<Client>("Z2CameraClient", client_methods),
};

}  // namespace

std::span<const ClassRow> z2_camera_classes() { return class_table<classes>(); }

}  // namespace tarsel::py
