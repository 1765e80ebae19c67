#pragma once

#include <Python.h>

#include <expected>
#include <utility>

// Owned references to Python objects. The rules:
//  1. A PyRef holds exactly one strong reference, or nothing.
//  2. PyRef::take adopts a new reference (what most C API calls return); PyRef::retain adds a
//     reference to a borrowed pointer.
//  3. release() gives the reference away: to a C API call that steals it, or back to Python.
//  4. A PyRef is only created, copied or destroyed with the interpreter lock held.
namespace tarsel::py {

class PyRef {
 public:
  PyRef() = default;
  static PyRef take(PyObject* owned) { return PyRef(owned); }
  static PyRef retain(PyObject* borrowed) { return PyRef(Py_XNewRef(borrowed)); }

  PyRef(const PyRef& other) : object_(Py_XNewRef(other.object_)) {}
  PyRef(PyRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  PyRef& operator=(PyRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~PyRef() { Py_XDECREF(object_); }

  PyObject* get() const { return object_; }
  PyObject* release() { return std::exchange(object_, nullptr); }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  explicit PyRef(PyObject* owned) : object_(owned) {}
  PyObject* object_ = nullptr;
};

// The error side of a binding result: a Python exception is set on this thread.
struct PyErrSet {};
template <class T> using PyResult = std::expected<T, PyErrSet>;

inline std::unexpected<PyErrSet> py_error() { return std::unexpected(PyErrSet{}); }

// A C API result that is null exactly when an exception is set.
[[nodiscard]] inline PyResult<PyRef> checked(PyObject* owned) {
  if (!owned) return py_error();
  return PyRef::take(owned);
}

}  // namespace tarsel::py
