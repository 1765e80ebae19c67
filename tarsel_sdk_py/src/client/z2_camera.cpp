#include "client/z2_camera.h"
#include "client/register.h"
#include "lib.h"
#include "toolkit/client_class.h"
#include "toolkit/enum_class.h"
#include "toolkit/value_class.h"
#include "types/expected_macros.h"

// The head camera client, its mode and status enumerations and its status answer.
namespace tarsel::py {
namespace {

constexpr Field<Z2CameraGetStatusResponse> status_fields[] = {
    field<&Z2CameraGetStatusResponse::status, Int32>("status")};
std::string status_repr(const Z2CameraGetStatusResponse& r) {
  return "Z2CameraGetStatusResponse(status=" + std::to_string(r.status) + ")";
}
PyMethodDef status_methods[] = {
    record_method<Z2CameraGetStatusResponse, "status_enum($self)",
                  [](const Z2CameraGetStatusResponse& r) { return member_or_none(r.status_enum()); }>(),
    {},
};

using Client = ClientClass<Z2CameraClient>;
PyMethodDef client_methods[] = {
    Client::method<"change_mode($self, mode)", &Z2CameraClient::change_mode, Member<CameraSetMode>>(),
    Client::method<"get_status($self)", &Z2CameraClient::get_status>(),
    {},
};

}  // namespace

PyResult<void> register_z2_camera(PyObject* module) {
  static const ValueClassSpec<Z2CameraGetStatusResponse> status{"Z2CameraGetStatusResponse",
                                                                "Z2CameraGetStatusResponse(status)\n--\n\n",
                                                                status_fields,
                                                                Access::read_only,
                                                                status_repr,
                                                                status_methods};
  TARSEL_RETURN_IF_ERROR(add_class(module, EnumClass<CameraSetMode>::type()));
  TARSEL_RETURN_IF_ERROR(add_class(module, EnumClass<CameraControlStatus>::type()));
  TARSEL_RETURN_IF_ERROR(add_class(module, ValueClass<Z2CameraGetStatusResponse>::create(status)));
  return add_class(module,
                   Client::create("Z2CameraClient", "Z2CameraClient(startup_wait_sec=None)\n--\n\n", client_methods));
}

}  // namespace tarsel::py
