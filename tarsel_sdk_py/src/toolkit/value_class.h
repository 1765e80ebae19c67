#pragma once

#include <Python.h>

#include <array>
#include <concepts>
#include <cstddef>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "runtime.h"
#include "toolkit/args.h"
#include "toolkit/convert.h"
#include "toolkit/ref.h"
#include "toolkit/registry.h"

// Python classes that each hold one C++ record by value, each declared as one row of a class
// table: its name, its access, its fields (each with its converter), and optionally its methods
// and its own repr.
//
//   value_class("Position", Access::read_write,
//               {field<&Position::x, Float32>("x"), field<&Position::y, Float32>("y"),
//                field<&Position::z, Float32>("z")})
//   value_class("GetModeResponse", Access::read_only, {...}, {.methods = mode_methods})
//   value_class("TtsConfig", Access::read_only, {...}, {.repr = python_repr})
//
// The constructor takes the fields as its parameters, in order; its text signature,
// "Position(x, y, z)\n--\n\n", is made from them. Each property returns a new Python object made
// from a copy of its field. Values cross the boundary by copy only. repr and str show
// "Position(x=1, y=2.5, z=-0)", each field as its converter's repr shows it, unless the row
// gives a form of its own ({.repr = function of the record}) or asks for Python's.
namespace tarsel::py {

enum class Access { read_only, read_write };

template <class Record> struct Field {
  const char* name;
  PyObject* (*get)(const Record&);
  PyResult<void> (*set)(Record&, PyObject* value, const char* arg);
  std::string (*repr)(const Record&);  // null when the converter has no repr
  // Said apart from the pointer: a sanitizing build cannot compare a function's address with
  // null in a constant expression.
  bool has_repr;
};

template <class T> struct MemberPointer;
template <class Record, class T> struct MemberPointer<T Record::*> {
  using Owner = Record;
  using Value = T;
};

template <auto Member, class Conv>
constexpr Field<typename MemberPointer<decltype(Member)>::Owner> field(const char* name) {
  using Record = typename MemberPointer<decltype(Member)>::Owner;
  std::string (*repr)(const Record&) = nullptr;
  if constexpr (HasRepr<Conv>) {
    repr = [](const Record& record) { return Conv::repr(record.*Member); };
  }
  return {name, [](const Record& record) -> PyObject* { return Conv::to_py(record.*Member); },
          [](Record& record, PyObject* value, const char* arg) -> PyResult<void> {
            auto converted = Conv::from_py(value, arg);
            if (!converted) return py_error();
            record.*Member = *std::move(converted);
            return {};
          },
          repr, HasRepr<Conv>};
}

// Python's own repr: "<tarsel_sdk_bindings.TtsConfig object at 0x...>".
struct PythonRepr {};
inline constexpr PythonRepr python_repr;

// How a class shows its objects in repr and str: by default from its fields; else a function of
// the record, or Python's own.
template <class Record> struct Repr {
  std::string (*own)(const Record&) = nullptr;
  bool has_own = false;  // as Field::has_repr
  bool python = false;

  constexpr Repr() = default;
  constexpr Repr(PythonRepr) : python(true) {}
  template <std::convertible_to<std::string (*)(const Record&)> F> constexpr Repr(F own) : own(own), has_own(true) {}
};

// What a row may add to its fields.
template <class Record> struct ValueClassExtras {
  Repr<Record> repr;
  PyMethodDef* methods = nullptr;  // null-terminated, kept
};

template <class Record> class ValueClass;

// A value class's row in a class table; see value_class().
template <class Record, std::size_t N> struct ValueClassDef {
  using Key = Record;
  const char* name;
  Access access;
  std::array<Field<Record>, N> fields;
  Repr<Record> repr;
  PyMethodDef* methods;

  [[nodiscard]] static PyResult<PyTypeObject*> make(const ValueClassDef& def) { return ValueClass<Record>::make(def); }
};

template <class Record, std::size_t N>
consteval ValueClassDef<Record, N> value_class(const char* name, Access access, const Field<Record> (&fields)[N],
                                               ValueClassExtras<Record> extras = {}) {
  if (!extras.repr.has_own && !extras.repr.python) {
    for (const Field<Record>& f : fields) {
      if (!f.has_repr) throw "a repr made from the fields needs a repr from every field's converter";
    }
  }
  return {name, access, std::to_array(fields), extras.repr, extras.methods};
}

template <class Record> struct ValueObject { PyObject_HEAD Record value; };

// AttributeError for assigning a property of a class without setters.
PyErrSet read_only_error(PyObject* self, const char* name);

template <class Record> class ValueClass {
 public:
  // The class of a row; the row is a constant, which the class reads for the process.
  template <std::size_t N> [[nodiscard]] static PyResult<PyTypeObject*> make(const ValueClassDef<Record, N>& def) {
    name_ = def.name;
    access_ = def.access;
    fields_ = def.fields;
    repr_ = def.repr;
    std::vector<std::string_view> names;
    getset_.clear();
    for (const Field<Record>& f : fields_) {
      names.push_back(f.name);
      getset_.push_back({f.name, get_field, set_field, nullptr, const_cast<Field<Record>*>(&f)});
    }
    getset_.push_back({});
    signature_ = signature_of(def.name, names, false);
    // The family's slot set.
    std::vector<PyType_Slot> slots = {
        {Py_tp_new, reinterpret_cast<void*>(construct)},
        {Py_tp_dealloc, reinterpret_cast<void*>(dealloc)},
        {Py_tp_getset, getset_.data()},
        {Py_tp_doc, const_cast<char*>(signature_.doc.c_str())},
    };
    if (!repr_.python) {
      slots.push_back({Py_tp_repr, reinterpret_cast<void*>(repr)});
      slots.push_back({Py_tp_str, reinterpret_cast<void*>(repr)});
    }
    if (def.methods) slots.push_back({Py_tp_methods, def.methods});
    slots.push_back({0, nullptr});
    return new_class(def.name, sizeof(ValueObject<Record>), 0, slots.data());
  }

  // A new Python object holding a copy of `record`.
  static PyObject* to_py(const Record& record) {
    auto type = Registry::type<Record>();
    if (!type) return nullptr;
    PyObject* self = (*type)->tp_alloc(*type, 0);
    if (!self) return nullptr;
    new (&as_value(self)->value) Record(record);
    return self;
  }

  [[nodiscard]] static PyResult<Record> from_py(PyObject* obj, const char* arg) {
    auto type = Registry::type<Record>();
    if (!type) return py_error();
    if (!PyObject_TypeCheck(obj, *type)) return std::unexpected(conversion_error(arg, obj, name_));
    return as_value(obj)->value;
  }

  static const Record& held(PyObject* self) { return as_value(self)->value; }

  // The record as its class shows it: "Name(field=value, ...)" unless the row has its own form.
  // A field without a repr (only in a class that keeps Python's repr) shows as "...".
  static std::string describe(const Record& record) {
    if (repr_.own) return repr_.own(record);
    std::string out = std::string(name_) + "(";
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const Field<Record>& f = fields_[i];
      out += (i ? ", " : "") + std::string(f.name) + "=" + (f.repr ? f.repr(record) : "...");
    }
    return out + ")";
  }

 private:
  static ValueObject<Record>* as_value(PyObject* self) { return reinterpret_cast<ValueObject<Record>*>(self); }

  static PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    return guard([&]() -> PyObject* {
      std::vector<PyObject*> given(fields_.size(), nullptr);
      if (!bind_arguments(name_, signature_.params, fields_.size(), args, kwargs, given)) return nullptr;
      Record record{};
      for (std::size_t i = 0; i < given.size(); ++i) {
        const Field<Record>& f = fields_[i];
        if (!f.set(record, given[i], f.name)) return nullptr;
      }
      PyObject* self = type->tp_alloc(type, 0);
      if (!self) return nullptr;
      new (&as_value(self)->value) Record(std::move(record));
      return self;
    });
  }

  static void dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    as_value(self)->value.~Record();
    type->tp_free(self);
    Py_DECREF(type);
  }

  static PyObject* repr(PyObject* self) {
    return guard([&]() -> PyObject* { return Text::to_py(describe(as_value(self)->value)); });
  }

  static PyObject* get_field(PyObject* self, void* closure) {
    return guard([&]() -> PyObject* { return static_cast<const Field<Record>*>(closure)->get(as_value(self)->value); });
  }

  static int set_field(PyObject* self, PyObject* value, void* closure) {
    return guard([&]() -> int {
      const auto* f = static_cast<const Field<Record>*>(closure);
      if (!value) {
        PyErr_SetString(PyExc_AttributeError, "can't delete attribute");
        return -1;
      }
      if (access_ == Access::read_only) return read_only_error(self, f->name), -1;
      // Convert first, so a failed assignment leaves the record as it was.
      Record updated = as_value(self)->value;
      if (!f->set(updated, value, "value")) return -1;
      as_value(self)->value = std::move(updated);
      return 0;
    });
  }

  // What the row says, and what is made from it once.
  static inline const char* name_ = nullptr;
  static inline Access access_ = Access::read_only;
  static inline std::span<const Field<Record>> fields_;
  static inline Repr<Record> repr_;
  static inline ParsedSignature signature_;
  static inline std::vector<PyGetSetDef> getset_;
};

// The converter of a record argument or property: an instance of the record's class. A repr
// shows the record as its class does.
template <class Record> struct RecordOf {
  using Type = Record;
  [[nodiscard]] static PyResult<Record> from_py(PyObject* obj, const char* arg) {
    return ValueClass<Record>::from_py(obj, arg);
  }
  static PyObject* to_py(const Record& value) { return ValueClass<Record>::to_py(value); }
  static std::string repr(const Record& value) { return ValueClass<Record>::describe(value); }
};

// A static method: converts its arguments and returns Conv::to_py(Fn(arguments...)).
template <Signature Sig, auto Fn, class Conv, class... Convs> PyMethodDef static_method() {
  static constexpr PyCFunctionWithKeywords call = [](PyObject*, PyObject* args, PyObject* kwargs) -> PyObject* {
    return guard([&]() -> PyObject* {
      auto converted = arguments<Convs...>(signature<Sig>(), args, kwargs);
      if (!converted) return nullptr;
      return Conv::to_py(std::apply(Fn, *converted));
    });
  };
  const ParsedSignature& sig = signature<Sig>();
  return {sig.name.c_str(), reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(call)),
          METH_STATIC | METH_VARARGS | METH_KEYWORDS, sig.doc.c_str()};
}

// A method without arguments on the held record: returns Fn(record), a new reference.
template <class Record, Signature Sig, auto Fn> PyMethodDef record_method() {
  static constexpr PyCFunction call = [](PyObject* self, PyObject*) -> PyObject* {
    return guard([&]() -> PyObject* { return Fn(ValueClass<Record>::held(self)); });
  };
  const ParsedSignature& sig = signature<Sig>();
  return {sig.name.c_str(), call, METH_NOARGS, sig.doc.c_str()};
}

}  // namespace tarsel::py
