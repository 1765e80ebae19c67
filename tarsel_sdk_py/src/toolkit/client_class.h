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

#include "client/operation.h"
#include "lib.h"
#include "runtime.h"
#include "toolkit/args.h"
#include "toolkit/convert.h"
#include "toolkit/registry.h"
#include "toolkit/value_class.h"

// Python classes over an SDK client. A method is an operation of the service's table (its name
// and parameter names, client/operation.h), the SDK call and one converter per parameter:
//
//   ClientClass<TarselClient, loco_api>::method<"rotate_head", &TarselClient::rotate_head, Float32, Float32>()
//
// which Python sees as "rotate_head($self, pitch, yaw)". A method converts its arguments first
// (nothing is sent when one is refused), runs the operation through wait_for_future with its own
// reference to the SDK client, and returns None or a new object of the answer's class; an SDK
// error is raised as TarselSdkError. The class is a row of a class table:
//
//   client_class<ClientClass<TarselClient, loco_api>>("TarselClient", methods)
//
// whose constructor is "TarselClient(startup_wait_sec=None)".
namespace tarsel::py {

enum class Bridge { wait_for_future, direct };

// How an operation's answer becomes Python: a record's class, or a list of them.
template <class T> struct AnswerOf { using Conv = RecordOf<T>; };
template <class T> struct AnswerOf<std::vector<T>> { using Conv = ListOf<RecordOf<T>>; };

template <class Client> struct ClientObject { PyObject_HEAD std::shared_ptr<Client> client; };

// The signature of the operation `Name` of the table Api, as a method.
template <const auto& Api, OperationName Name> const ParsedSignature& operation_signature() {
  static const ParsedSignature parsed = [] {
    constexpr const auto& operation = Api[Name.view()];
    return signature_of(operation.name, operation.params(), true);
  }();
  return parsed;
}

template <class SdkClient, const auto& Api> class ClientClass {
 public:
  using Client = SdkClient;

  template <OperationName Name, auto Operation, class... Convs> static PyMethodDef method() {
    static_assert(Api[Name.view()].arity == sizeof...(Convs), "one converter per parameter of the operation");
    return method_with<&operation_signature<Api, Name>, Operation, Bridge::wait_for_future, Convs...>();
  }
  // One-way commands, which are not in the table, run on the calling thread without the bridge.
  template <Signature Sig, auto Operation, class... Convs> static PyMethodDef direct_method() {
    return method_with<&signature<Sig>, Operation, Bridge::direct, Convs...>();
  }

  // `methods` is null-terminated and kept.
  [[nodiscard]] static PyResult<PyTypeObject*> make(const char* name, PyMethodDef* methods) {
    name_ = name;
    const std::string doc = std::string(name) + "(startup_wait_sec=None)\n--\n\n";
    // The family's slot set.
    PyType_Slot slots[] = {
        {Py_tp_new, reinterpret_cast<void*>(construct)},
        {Py_tp_dealloc, reinterpret_cast<void*>(dealloc)},
        {Py_tp_doc, const_cast<char*>(doc.c_str())},
        {Py_tp_methods, methods},
        {0, nullptr},
    };
    return new_class(name, sizeof(ClientObject<Client>), 0, slots);
  }

 private:
  static std::shared_ptr<Client> client_of(PyObject* self) {
    return reinterpret_cast<ClientObject<Client>*>(self)->client;
  }

  template <auto Sig, auto Operation, Bridge Via, class... Convs> static PyMethodDef method_with() {
    const ParsedSignature& sig = Sig();
    return {sig.name.c_str(),
            reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(call<Sig, Operation, Via, Convs...>)),
            METH_VARARGS | METH_KEYWORDS, sig.doc.c_str()};
  }

  template <auto Sig, auto Operation, Bridge Via, class... Convs>
  static PyObject* call(PyObject* self, PyObject* args, PyObject* kwargs) {
    return guard([&]() -> PyObject* {
      auto converted = arguments<Convs...>(Sig(), args, kwargs);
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

  static inline const char* name_ = nullptr;
};

// A client class's row in a class table; Class is a ClientClass.
template <class Class> struct ClientClassDef {
  using Key = typename Class::Client;
  const char* name;
  PyMethodDef* methods;

  [[nodiscard]] static PyResult<PyTypeObject*> make(const ClientClassDef& def) {
    return Class::make(def.name, def.methods);
  }
};
template <class Class> constexpr ClientClassDef<Class> client_class(const char* name, PyMethodDef* methods) {
  return {name, methods};
}

}  // namespace tarsel::py
