/*
 * Binds Python call arguments to named parameters the way CPython does, and builds parameter lists
 * and docstrings from text signatures. bind_arguments fills one slot per parameter, first from
 * positionals and then from keywords, and raises Python-style TypeErrors. parse_signature and
 * signature_of produce the name, the docstring ending in the "--" line CPython reads as a text
 * signature, and C-string parameter lists pointing into the struct's own names.
 */
#include "toolkit/args.h"

#include <cstring>

namespace tarsel::py {
namespace {

std::ptrdiff_t index_of(std::span<const char* const> params, PyObject* key) {
  // A non-str key, or one whose UTF-8 form cannot be made, yields -1 and is reported as an invalid
  // keyword.
  const char* name = PyUnicode_Check(key) ? PyUnicode_AsUTF8(key) : nullptr;
  if (!name) return -1;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (std::strcmp(params[i], name) == 0) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

}  // namespace

PyResult<void> bind_arguments(const char* function, std::span<const char* const> params, std::size_t required,
                              PyObject* args, PyObject* kwargs, std::span<PyObject*> out) {
  const Py_ssize_t given = PyTuple_GET_SIZE(args);
  // Too many positionals are rejected before any slot is written.
  if (static_cast<std::size_t>(given) > params.size()) {
    PyErr_Format(PyExc_TypeError, "%s() takes at most %zd argument%s (%zd given)", function,
                 static_cast<Py_ssize_t>(params.size()), params.size() == 1 ? "" : "s", given);
    return py_error();
  }
  for (Py_ssize_t i = 0; i < given; ++i) out[static_cast<std::size_t>(i)] = PyTuple_GET_ITEM(args, i);

  if (kwargs) {
    PyObject *key = nullptr, *value = nullptr;
    Py_ssize_t position = 0;
    while (PyDict_Next(kwargs, &position, &key, &value)) {
      const std::ptrdiff_t index = index_of(params, key);
      if (index < 0) {
        PyErr_Format(PyExc_TypeError, "'%S' is an invalid keyword argument for %s()", key, function);
        return py_error();
      }
      // A keyword naming a slot already filled by position is a duplicate. For params (hand,
      // force), f(1, hand=2) finds index 0 below given 1.
      if (index < given) {
        PyErr_Format(PyExc_TypeError, "argument for %s() given by name ('%s') and position (%zd)", function,
                     params[static_cast<std::size_t>(index)], static_cast<Py_ssize_t>(index + 1));
        return py_error();
      }
      out[static_cast<std::size_t>(index)] = value;
    }
  }
  // Only the first `required` slots must be set; later ones may stay null.
  for (std::size_t i = 0; i < required; ++i) {
    if (!out[i]) {
      PyErr_Format(PyExc_TypeError, "%s() missing required argument '%s' (pos %zd)", function, params[i],
                   static_cast<Py_ssize_t>(i + 1));
      return py_error();
    }
  }
  return {};
}

// Example: "dance($self, dance_id=1)" gives name "dance" and names {"dance_id"}. Leading spaces
// and any "=default" are dropped, and $self is skipped.
ParsedSignature parse_signature(std::string_view signature) {
  ParsedSignature parsed;
  const auto open = signature.find('(');
  parsed.name = std::string(signature.substr(0, open));
  parsed.doc = std::string(signature) + "\n--\n\n";
  std::string_view inside = signature.substr(open + 1, signature.rfind(')') - open - 1);
  while (!inside.empty()) {
    const auto comma = inside.find(',');
    std::string_view name = inside.substr(0, comma);
    while (name.starts_with(' ')) name.remove_prefix(1);
    if (const auto eq = name.find('='); eq != std::string_view::npos) name = name.substr(0, eq);
    if (name != "$self") parsed.names.emplace_back(name);
    inside = comma == std::string_view::npos ? std::string_view{} : inside.substr(comma + 1);
  }
  // params is filled only after names stops growing, since growth could move the strings its
  // pointers refer to.
  for (const std::string& name : parsed.names) parsed.params.push_back(name.c_str());
  return parsed;
}

ParsedSignature signature_of(std::string_view name, std::span<const std::string_view> params, bool method) {
  ParsedSignature parsed;
  parsed.name = std::string(name);
  // Examples: ("Position", {x, y, z}, false) gives "Position(x, y, z)", and ("dance", {dance_id},
  // true) gives "dance($self, dance_id)".
  std::string text = parsed.name + "(" + (method ? "$self" : "");
  for (std::size_t i = 0; i < params.size(); ++i) {
    // A comma goes before every parameter except the first one of a non-method, which has no $self
    // in front.
    if (method || i > 0) text += ", ";
    text += params[i];
    parsed.names.emplace_back(params[i]);
  }
  parsed.doc = text + ")\n--\n\n";
  for (const std::string& param : parsed.names) parsed.params.push_back(param.c_str());
  return parsed;
}

}  // namespace tarsel::py
