#pragma once

#include <Python.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "lib.h"
#include "runtime.h"
#include "toolkit/args.h"
#include "toolkit/convert.h"
#include "toolkit/value_class.h"

// Python classes over an SDK client, each method declared by its text signature, the SDK
// operation and one converter per parameter:
//
//   ClientClass<TarselClient>::method<"change_mode($self, mode)", &TarselClient::change_mode, Member<RobotMode>>()
//
// A method converts its arguments first (nothing is sent when one is refused), runs the
// operation through wait_for_future with its own reference to the SDK client, and returns None
// or a new object of the answer's class; an SDK error is raised as TarselSdkError.
namespace tarsel::py {

enum class Bridge { wait_for_future, direct };

// How an operation's answer becomes Python: a record's class, or a list of them.
template <class T> struct AnswerOf { using Conv = RecordOf<T>; };
template <class T> struct AnswerOf<std::vector<T>> { using Conv = ListOf<RecordOf<T>>; };

template <class Client> struct ClientObject { PyObject_HEAD std::shared_ptr<Client> client; };

template <class Client> class ClientClass {
 public:
  template <Signature Sig, auto Operation, class... Convs> static PyMethodDef method() {
    return method_with<Sig, Operation, Bridge::wait_for_future, Convs...>();
  }
  // One-way commands run on the calling thread without the bridge.
  template <Signature Sig, auto Operation, class... Convs> static PyMethodDef direct_method() {
    return method_with<Sig, Operation, Bridge::direct, Convs...>();
  }

  // `doc` is the constructor's text signature; `methods` is null-terminated and kept.
  static PyResult<PyTypeObject*> create(const char* name, const char* doc, PyMethodDef* methods) {
    if (type_) return type_;
    qualified_ = std::string("tarsel_sdk_bindings.") + name;
    name_ = name;
    static PyType_Slot slots[] = {
        {Py_tp_new, reinterpret_cast<void*>(construct)},
        {Py_tp_dealloc, reinterpret_cast<void*>(dealloc)},
        {Py_tp_doc, nullptr},
        {Py_tp_methods, nullptr},
        {0, nullptr},
    };
    slots[2].pfunc = const_cast<char*>(doc);
    slots[3].pfunc = methods;
    static PyType_Spec spec = {qualified_.c_str(), sizeof(ClientObject<Client>), 0,
                               Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE, slots};
    auto made = checked(PyType_FromSpec(&spec));
    if (!made) return py_error();
    type_ = reinterpret_cast<PyTypeObject*>(made->release());
    return type_;
  }

 private:
  static std::shared_ptr<Client> client_of(PyObject* self) {
    return reinterpret_cast<ClientObject<Client>*>(self)->client;
  }

  template <Signature Sig, auto Operation, Bridge Via, class... Convs> static PyMethodDef method_with() {
    const ParsedSignature& sig = signature<Sig>();
    return {sig.name.c_str(),
            reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(call<Sig, Operation, Via, Convs...>)),
            METH_VARARGS | METH_KEYWORDS, sig.doc.c_str()};
  }

  template <Signature Sig, auto Operation, Bridge Via, class... Convs>
  static PyObject* call(PyObject* self, PyObject* args, PyObject* kwargs) {
    return guard([&]() -> PyObject* {
      auto converted = arguments<Sig, Convs...>(args, kwargs);
      if (!converted) return nullptr;
      const std::shared_ptr<Client> client = client_of(self);
      auto run = [&] {
        return std::apply([&](auto&... values) { return std::invoke(Operation, *client, values...); }, *converted);
      };
      auto result = [&] {
        if constexpr (Via == Bridge::wait_for_future) {
          return wait_for_future(run);
        } else {
          return run();
        }
      }();
      if (!result) return to_py_err(result.error()), nullptr;
      using Value = typename decltype(result)::value_type;
      if constexpr (std::is_void_v<Value>) {
        Py_RETURN_NONE;
      } else {
        return AnswerOf<Value>::Conv::to_py(*result);
      }
    });
  }

  static PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    return guard([&]() -> PyObject* {
      static constexpr const char* params[] = {"startup_wait_sec"};
      std::array<PyObject*, 1> given{};
      if (!bind_arguments(name_, params, 0, args, kwargs, given)) return nullptr;
      std::optional<double> seconds;
      if (given[0] && given[0] != Py_None) {
        auto value = Float64::from_py(given[0], params[0]);
        if (!value) return nullptr;
        seconds = *value;
      }
      auto wait = startup_wait_from_seconds(seconds);
      if (!wait) return nullptr;
      auto client = *wait ? Client::with_startup_wait(**wait) : Client::create();
      if (!client) return to_py_err(client.error()), nullptr;
      PyObject* self = type->tp_alloc(type, 0);
      if (!self) return nullptr;
      new (&reinterpret_cast<ClientObject<Client>*>(self)->client) std::shared_ptr<Client>(*std::move(client));
      return self;
    });
  }

  static void dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    reinterpret_cast<ClientObject<Client>*>(self)->client.~shared_ptr();
    type->tp_free(self);
    Py_DECREF(type);
  }

  static inline PyTypeObject* type_ = nullptr;
  static inline std::string qualified_;
  static inline const char* name_ = nullptr;
};

}  // namespace tarsel::py
