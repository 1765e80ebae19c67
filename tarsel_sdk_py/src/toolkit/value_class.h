#pragma once

#include <Python.h>

#include <new>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "runtime.h"
#include "toolkit/args.h"
#include "toolkit/convert.h"
#include "toolkit/ref.h"

// Python classes that each hold one C++ record by value, declared as data:
//
//   constexpr Field<Position> position_fields[] = {
//       field<&Position::x, Float32>("x"), field<&Position::y, Float32>("y"), ...};
//   static const ValueClassSpec<Position> spec{"Position", "Position(x, y, z)\n--\n\n",
//                                              position_fields, Access::read_write, position_repr};
//   ValueClass<Position>::create(spec);  // keeps a pointer: the declaration must outlive it
//
// The constructor takes the fields as its parameters, in order; each property returns a new
// Python object made from a copy of its field. Values cross the boundary by copy only.
namespace tarsel::py {

enum class Access { read_only, read_write };

template <class Record> struct Field {
  const char* name;
  PyObject* (*get)(const Record&);
  PyResult<void> (*set)(Record&, PyObject* value, const char* arg);
};

template <class T> struct MemberPointer;
template <class Record, class T> struct MemberPointer<T Record::*> {
  using Owner = Record;
  using Value = T;
};

template <auto Member, class Conv>
constexpr Field<typename MemberPointer<decltype(Member)>::Owner> field(const char* name) {
  using Record = typename MemberPointer<decltype(Member)>::Owner;
  return {name, [](const Record& record) -> PyObject* { return Conv::to_py(record.*Member); },
          [](Record& record, PyObject* value, const char* arg) -> PyResult<void> {
            auto converted = Conv::from_py(value, arg);
            if (!converted) return py_error();
            record.*Member = *std::move(converted);
            return {};
          }};
}

template <class Record> struct ValueClassSpec {
  const char* name;  // the Python class name
  const char* doc;   // the constructor's text signature: "Position(x, y, z)\n--\n\n"
  std::span<const Field<Record>> fields;
  Access access;
  std::string (*repr)(const Record&) = nullptr;  // null: Python's default representation
  PyMethodDef* methods = nullptr;                // null-terminated, or null
};

template <class Record> struct ValueObject { PyObject_HEAD Record value; };

// AttributeError for assigning a property of a class without setters.
PyErrSet read_only_error(PyObject* self, const char* name);

template <class Record> class ValueClass {
 public:
  static PyResult<PyTypeObject*> create(const ValueClassSpec<Record>& spec) {
    if (type_) return type_;
    spec_ = &spec;
    qualified_ = std::string("tarsel_sdk_bindings.") + spec.name;
    for (const auto& f : spec.fields) {
      names_.push_back(f.name);
      getset_.push_back({f.name, get_field, set_field, nullptr, const_cast<Field<Record>*>(&f)});
    }
    getset_.push_back({});
    slots_ = {
        {Py_tp_new, reinterpret_cast<void*>(construct)},
        {Py_tp_dealloc, reinterpret_cast<void*>(dealloc)},
        {Py_tp_getset, getset_.data()},
        {Py_tp_doc, const_cast<char*>(spec.doc)},
    };
    if (spec.repr) {
      slots_.push_back({Py_tp_repr, reinterpret_cast<void*>(repr)});
      slots_.push_back({Py_tp_str, reinterpret_cast<void*>(repr)});
    }
    if (spec.methods) slots_.push_back({Py_tp_methods, spec.methods});
    slots_.push_back({0, nullptr});
    type_spec_ = {qualified_.c_str(), sizeof(ValueObject<Record>), 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE,
                  slots_.data()};
    auto made = checked(PyType_FromSpec(&type_spec_));
    if (!made) return py_error();
    type_ = reinterpret_cast<PyTypeObject*>(made->release());
    return type_;
  }

  static PyTypeObject* type() { return type_; }

  // A new Python object holding a copy of `record`.
  static PyObject* to_py(const Record& record) {
    PyObject* self = type_->tp_alloc(type_, 0);
    if (!self) return nullptr;
    new (&as_value(self)->value) Record(record);
    return self;
  }

  static PyResult<Record> from_py(PyObject* obj, const char* arg) {
    if (!PyObject_TypeCheck(obj, type_)) return std::unexpected(conversion_error(arg, obj, spec_->name));
    return as_value(obj)->value;
  }

  static const Record& held(PyObject* self) { return as_value(self)->value; }

 private:
  static ValueObject<Record>* as_value(PyObject* self) { return reinterpret_cast<ValueObject<Record>*>(self); }

  static PyObject* construct(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    return guard([&]() -> PyObject* {
      std::vector<PyObject*> given(names_.size(), nullptr);
      if (!bind_arguments(spec_->name, names_, names_.size(), args, kwargs, given)) return nullptr;
      Record record{};
      for (std::size_t i = 0; i < given.size(); ++i) {
        const Field<Record>& f = spec_->fields[i];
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
    return guard([&]() -> PyObject* { return Text::to_py(spec_->repr(as_value(self)->value)); });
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
      if (spec_->access == Access::read_only) return read_only_error(self, f->name), -1;
      // Convert first, so a failed assignment leaves the record as it was.
      Record updated = as_value(self)->value;
      if (!f->set(updated, value, "value")) return -1;
      as_value(self)->value = std::move(updated);
      return 0;
    });
  }

  static inline PyTypeObject* type_ = nullptr;
  static inline const ValueClassSpec<Record>* spec_ = nullptr;
  static inline std::string qualified_;
  static inline std::vector<const char*> names_;
  static inline std::vector<PyGetSetDef> getset_;
  static inline std::vector<PyType_Slot> slots_;
  static inline PyType_Spec type_spec_{};
};

// The converter of a record argument or property: an instance of the record's class.
template <class Record> struct RecordOf {
  using Type = Record;
  static PyResult<Record> from_py(PyObject* obj, const char* arg) { return ValueClass<Record>::from_py(obj, arg); }
  static PyObject* to_py(const Record& value) { return ValueClass<Record>::to_py(value); }
};

// A static method: converts its arguments and returns Conv::to_py(Fn(arguments...)).
template <Signature Sig, auto Fn, class Conv, class... Convs> PyMethodDef static_method() {
  static constexpr PyCFunctionWithKeywords call = [](PyObject*, PyObject* args, PyObject* kwargs) -> PyObject* {
    return guard([&]() -> PyObject* {
      auto converted = arguments<Sig, Convs...>(args, kwargs);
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
