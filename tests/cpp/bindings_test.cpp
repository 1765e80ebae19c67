/*
 * Tests the bindings between the C++ SDK and its Python module tarsel_sdk_bindings, inside one
 * embedded interpreter. A global gtest environment starts that interpreter before all tests and
 * finalises it after them. Conversion helpers are called directly, and the Python exception they
 * leave pending is read and cleared through fetch_error. The later tests import the module and
 * compare its __all__ classes and each client class's methods with the Registry and the service
 * operation tables.
 */
#include <Python.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "client/ai.h"
#include "client/light_control.h"
#include "client/loco.h"
#include "client/vision.h"
#include "client/z2_camera.h"
#include "lib.h"
#include "runtime.h"
#include "toolkit/registry.h"

namespace tarsel::py {
namespace {

// Registers the module as a built-in with PyImport_AppendInittab, which only works before the
// interpreter starts. It then starts the interpreter with 0, so Python installs no signal
// handlers. gtest calls SetUp once before the first test and TearDown after the last.
class Interpreter : public ::testing::Environment {
 public:
  void SetUp() override {
    PyImport_AppendInittab("tarsel_sdk_bindings", PyInit_tarsel_sdk_bindings);
    Py_InitializeEx(0);
  }
  void TearDown() override { Py_FinalizeEx(); }
};
[[maybe_unused]] const auto* const interpreter = ::testing::AddGlobalTestEnvironment(new Interpreter);

struct FetchedError {
  PyRef type;
  PyRef value;
};

// Takes the pending exception, normalised, so a test can look at its class and arguments.
FetchedError fetch_error() {
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  // PyErr_Fetch may hand back a bare class and raw arguments. Normalising makes value a real
  // exception instance, so its type and str() can be compared. PyErr_Fetch has already cleared the
  // error indicator.
  PyErr_NormalizeException(&type, &value, &traceback);
  Py_XDECREF(traceback);
  return {PyRef::take(type), PyRef::take(value)};
}

std::string str_of(PyObject* object) {
  PyRef text = PyRef::take(PyObject_Str(object));
  return text ? PyUnicode_AsUTF8(text.get()) : "<str failed>";
}

struct WaitCase {
  double seconds;
  Duration expected;
};

TEST(StartupWaitFromSeconds, RoundsToTheNearestNanosecondTiesToEven) {
  // Worked rows: 1.5 s splits into 1 s and 500000000 ns. 1e-10 s is 0.1 ns and rounds to 0.
  // 0.9999999999 s is 999999999.9 ns and carries into a whole second. The last row is the largest
  // double below 2^64 and still fits.
  const WaitCase cases[] = {
      {0.0, {0, 0}},
      {-0.0, {0, 0}},
      {2.0, {2, 0}},
      {1.5, {1, 500'000'000}},
      {1e-10, {0, 0}},
      {0.1, {0, 100'000'000}},
      {1.0 / 1024, {0, 976'562}},    // exactly 976562.5 ns: down to even
      {3.0 / 1024, {0, 2'929'688}},  // exactly 2929687.5 ns: up to even
      {0.9999999999, {1, 0}},        // rounds into the next second
      {std::numeric_limits<double>::denorm_min(), {0, 0}},
      {0x1p64 - 2048, {18'446'744'073'709'549'568u, 0}},  // largest double below 2^64
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    const auto wait = startup_wait_from_seconds(c.seconds);
    ASSERT_TRUE(wait.has_value());
    // The outer optional is empty only when a Python error was raised. The inner one says whether
    // a wait was given at all.
    ASSERT_TRUE(wait->has_value());
    EXPECT_EQ(**wait, c.expected);
  }
}

TEST(StartupWaitFromSeconds, AbsentStaysAbsent) {
  const auto wait = startup_wait_from_seconds(std::nullopt);
  ASSERT_TRUE(wait.has_value());
  EXPECT_FALSE(wait->has_value());
}

TEST(StartupWaitFromSeconds, RefusesWithValueError) {
  const double inf = std::numeric_limits<double>::infinity();
  // The rows pin the order of the checks. Infinities get the finiteness message, not the sign or
  // range one. -5e300 gets the sign message although it is also out of range. 2^64 itself is
  // refused, so the bound is exclusive.
  const std::pair<double, const char*> cases[] = {
      {std::nan(""), "startup_wait_sec must be finite"},
      {inf, "startup_wait_sec must be finite"},
      {-inf, "startup_wait_sec must be finite"},
      {-0.001, "startup_wait_sec must be >= 0"},
      {-5e300, "startup_wait_sec must be >= 0"},
      {0x1p64, "startup_wait_sec must be less than 2^64 seconds"},
      {1e300, "startup_wait_sec must be less than 2^64 seconds"},
  };
  for (const auto& [seconds, message] : cases) {
    SCOPED_TRACE(seconds);
    // A refusal returns an empty outer optional and leaves a ValueError pending. fetch_error takes
    // it, so the next row does not start with it set.
    EXPECT_FALSE(startup_wait_from_seconds(seconds).has_value());
    const auto error = fetch_error();
    EXPECT_EQ(error.type.get(), PyExc_ValueError);
    EXPECT_EQ(str_of(error.value.get()), message);
  }
}

TEST(ToPyErr, RaisesTarselSdkErrorWithTheTextAsOnlyArgument) {
  to_py_err(RpcError::TooFrequent{"too fast"});
  const auto error = fetch_error();
  EXPECT_EQ(error.type.get(), *tarsel_sdk_error_type());
  PyRef args = PyRef::take(PyObject_GetAttrString(error.value.get(), "args"));
  ASSERT_TRUE(PyTuple_Check(args.get()));
  ASSERT_EQ(PyTuple_Size(args.get()), 1);
  EXPECT_TRUE(PyUnicode_CheckExact(PyTuple_GetItem(args.get(), 0)));
  EXPECT_EQ(str_of(error.value.get()), "RPC error: Request rejected because it is too frequent: too fast");
}

TEST(ToPyErr, ABodyThatIsNotUtf8StillBecomesAMessage) {
  // The 0xFF byte cannot be decoded. The expected text shows it replaced by a three-byte sequence
  // while the rest of the message survives.
  to_py_err(RpcError::BadRequest{"bad \xff byte"});
  const auto error = fetch_error();
  EXPECT_EQ(str_of(error.value.get()), "RPC error: Bad request: bad \xef\xbf\xbd byte");
}

TEST(WaitForFuture, ReturnsTheOperationsResultUnchanged) {
  EXPECT_EQ(wait_for_future([] { return Result<int>(7); }).value(), 7);
  const auto failed = wait_for_future([]() -> Result<int> { return fail(StateError::NoData{}); });
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().text(), "State error: No state data available");
}

TEST(WaitForFuture, AnEscapingExceptionBecomesABaseExceptionFault) {
  // guard runs the lambda and turns a C++ exception into a pending Python exception plus the
  // failure value, here a null pointer.
  PyObject* returned = guard([]() -> PyObject* {
    auto result = wait_for_future([]() -> Result<int> { throw std::logic_error("invariant broken"); });
    return PyLong_FromLong(*result);
  });
  EXPECT_EQ(returned, nullptr);
  const auto error = fetch_error();
  ASSERT_TRUE(error.type);
  // The raised class derives from BaseException but not from Exception, so Python code that
  // catches Exception does not swallow it.
  EXPECT_TRUE(PyObject_IsSubclass(error.type.get(), PyExc_BaseException));
  EXPECT_FALSE(PyObject_IsSubclass(error.type.get(), PyExc_Exception));
  EXPECT_EQ(str_of(error.value.get()), "invariant broken");

  // The interpreter and the module go on working.
  EXPECT_EQ(PyRun_SimpleString("import tarsel_sdk_bindings\n"
                               "assert tarsel_sdk_bindings.TARSEL_ROBOT_USER_ID == 'TarselRobot'\n"),
            0);
  // For a body that returns int, the failure value is -1. A thrown object that is not a standard
  // exception gets a fixed message.
  EXPECT_EQ(guard([]() -> int { throw 42; }), -1);
  EXPECT_EQ(str_of(fetch_error().value.get()), "unknown C++ exception");
}

TEST(DebugSwitch, OnlyTheTruthyWordsSwitchItOn) {
  // Words match regardless of case and of surrounding whitespace, so " 1 " and "\ttrue\n" count.
  for (const char* on : {"1", "on", "ON", "Yes", "TRUE", "true", " 1 ", "\ttrue\n", "\xc2\xa0yes\xe3\x80\x80"}) {
    EXPECT_TRUE(debug_switch_on(on)) << on;
  }
  // Everything else is off, including near misses such as y, 01, 1.0, a word with an inner space,
  // and a 1 followed by a stray byte.
  for (const char* off : {"", " ", "0", "false", "off", "no", "2", "y", "01", "1.0", "t rue", "1\xff"}) {
    EXPECT_FALSE(debug_switch_on(off)) << off;
  }
  EXPECT_FALSE(debug_switch_on(nullptr));
}

TEST(Registry, HoldsEveryClassInTheOrderOfAll) {
  PyRef module = PyRef::take(PyImport_ImportModule("tarsel_sdk_bindings"));
  ASSERT_TRUE(module);
  PyRef all = PyRef::take(PyObject_GetAttrString(module.get(), "__all__"));
  ASSERT_TRUE(all && PyList_Check(all.get()));
  std::vector<std::string> classes;
  for (Py_ssize_t i = 0; i < PyList_Size(all.get()); ++i) {
    PyRef value = PyRef::take(PyObject_GetAttr(module.get(), PyList_GetItem(all.get(), i)));
    ASSERT_TRUE(value);
    // Exception classes named in __all__ are skipped, so only the other classes are compared with
    // the registry.
    if (PyType_Check(value.get()) && !PyObject_IsSubclass(value.get(), PyExc_BaseException)) {
      classes.push_back(str_of(PyList_GetItem(all.get(), i)));
    }
  }
  std::vector<std::string> registered;
  for (PyTypeObject* type : Registry::types()) registered.push_back(str_of(PyRef::take(PyType_GetName(type)).get()));
  EXPECT_EQ(registered, classes);
  // The fixed count makes adding or removing a bound class fail here until the number is updated.
  EXPECT_EQ(registered.size(), 44u);

  PyRef position = PyRef::take(PyObject_GetAttrString(module.get(), "Position"));
  EXPECT_EQ(reinterpret_cast<PyObject*>(Registry::type<Position>().value()), position.get());
}

// The client classes bind every operation of their service's table, in the table's order; the
// one-way commands come after them.
template <class Client, const auto& Api> void expect_methods_from_table() {
  SCOPED_TRACE(Api.service);
  PyRef module = PyRef::take(PyImport_ImportModule("tarsel_sdk_bindings"));
  ASSERT_TRUE(module);
  const auto type = Registry::type<Client>();
  ASSERT_TRUE(type.has_value());
  std::vector<std::string_view> methods;
  // tp_methods ends with an entry whose ml_name is null, which stops the walk.
  for (const PyMethodDef* method = (*type)->tp_methods; method->ml_name; ++method)
    methods.emplace_back(method->ml_name);
  std::vector<std::string_view> operations;
  for (const auto& operation : Api) operations.push_back(operation.name);
  // Methods past the table's length are the one-way commands. The list is therefore cut to the
  // table's size and compared name by name, in order.
  ASSERT_GE(methods.size(), operations.size());
  methods.resize(operations.size());
  EXPECT_EQ(methods, operations);
}

TEST(ClientClasses, BindTheirServicesOperationsInTableOrder) {
  expect_methods_from_table<TarselClient, loco_api>();
  expect_methods_from_table<AiClient, ai_api>();
  expect_methods_from_table<LuiClient, lui_api>();
  expect_methods_from_table<LightControlClient, light_control_api>();
  expect_methods_from_table<VisionClient, vision_api>();
  expect_methods_from_table<Z2CameraClient, z2_camera_api>();
}

}  // namespace
}  // namespace tarsel::py
