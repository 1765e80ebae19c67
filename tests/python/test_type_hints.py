"""The typed stub, tarsel_sdk_bindings.pyi, against the module it describes."""

import ast
import pathlib
import types

import pytest

import tarsel_sdk_bindings as tsb


STUB_PATH = pathlib.Path(__file__).resolve().parent.parent.parent / "tarsel_sdk_py" / "tarsel_sdk_bindings.pyi"
STUB_SOURCE = STUB_PATH.read_text(encoding="utf-8")
STUB = ast.parse(STUB_SOURCE, filename=str(STUB_PATH))

# Py_TPFLAGS_BASETYPE: the class can be subclassed.
BASETYPE = 1 << 10


def stub_all():
    for node in STUB.body:
        if isinstance(node, ast.Assign) and [ast.unparse(t) for t in node.targets] == ["__all__"]:
            return ast.literal_eval(node.value)
    raise AssertionError("the stub has no __all__")


def stub_definitions():
    """The names the stub defines at top level, in order (imports and __all__ excluded)."""
    names = []
    for node in STUB.body:
        if isinstance(node, (ast.ClassDef, ast.FunctionDef)):
            names.append(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.append(ast.unparse(node.target))
        elif isinstance(node, ast.Assign):
            names.extend(ast.unparse(t) for t in node.targets if ast.unparse(t) != "__all__")
    return names


def runtime_public_names(cls):
    """Public attributes of a runtime class, without those every object or exception has."""
    base = Exception if issubclass(cls, BaseException) else object
    return {name for name in dir(cls) if not name.startswith("_")} - set(dir(base))


def runtime_kind(cls, name):
    # The attribute as the class stores it, without running descriptors.
    value = next(vars(owner)[name] for owner in cls.__mro__ if name in vars(owner))
    if isinstance(value, staticmethod):
        return "staticmethod"
    if isinstance(value, (types.GetSetDescriptorType, property)):
        return "property"
    if isinstance(value, types.MethodDescriptorType):
        return "method"
    if isinstance(value, cls):
        return "member"
    return type(value).__name__


def is_enumeration(cls):
    return cls.__text_signature__ is None and not issubclass(cls, BaseException)


def has_methods(cls):
    return any(runtime_kind(cls, name) in ("method", "staticmethod") for name in runtime_public_names(cls))


STUB_CLASSES = {node.name: node for node in STUB.body if isinstance(node, ast.ClassDef)}
CLASS_NAMES = [name for name in tsb.__all__ if isinstance(getattr(tsb, name), type)]
CLIENT_SIGNATURE = "(startup_wait_sec=None)"
# Classes holding a record: constructed from their fields.
VALUE_CLASSES = [name for name in CLASS_NAMES
                 if getattr(tsb, name).__text_signature__ not in (None, CLIENT_SIGNATURE)]
WITH_METHODS = [name for name in CLASS_NAMES if has_methods(getattr(tsb, name))]


def decorator_names(function):
    return [ast.unparse(d) for d in function.decorator_list]


class StubClass:
    """What the stub says of one class."""

    def __init__(self, name):
        self.node = STUB_CLASSES[name]
        self.functions = [n for n in self.node.body if isinstance(n, ast.FunctionDef)]
        self.decorators = [ast.unparse(d) for d in self.node.decorator_list]

    def kinds(self):
        """Public name -> 'method', 'staticmethod', 'property' or 'member'."""
        kinds = {}
        for node in self.node.body:
            if isinstance(node, ast.FunctionDef):
                decorators = decorator_names(node)
                if "property" in decorators or any(d.endswith(".setter") for d in decorators):
                    kinds[node.name] = "property"
                elif "staticmethod" in decorators:
                    kinds[node.name] = "staticmethod"
                else:
                    kinds[node.name] = "method"
            elif isinstance(node, ast.AnnAssign):
                kinds[ast.unparse(node.target)] = "member"
        return {name: kind for name, kind in kinds.items() if not name.startswith("_")}

    def members(self):
        """The enumeration members, in order, with their annotations."""
        return [(ast.unparse(n.target), ast.unparse(n.annotation)) for n in self.node.body
                if isinstance(n, ast.AnnAssign) and not ast.unparse(n.target).startswith("_")]

    def function(self, name):
        found = [f for f in self.functions if f.name == name and "property" not in decorator_names(f)
                 and not any(d.endswith(".setter") for d in decorator_names(f))]
        return found[0] if found else None

    def getter(self, name):
        return next(f for f in self.functions if f.name == name and "property" in decorator_names(f))

    def has_setter(self, name):
        return any(f.name == name and f"{name}.setter" in decorator_names(f) for f in self.functions)

    def defines(self, name):
        return any(f.name == name for f in self.functions) or any(
            isinstance(n, ast.AnnAssign) and ast.unparse(n.target) == name for n in self.node.body)


def stub_parameters(function, drop_self):
    """The parameters as a text signature writes them: "hand", "startup_wait_sec=None"."""
    args = function.args
    assert not args.posonlyargs and not args.kwonlyargs and args.vararg is None and args.kwarg is None, (
        f"{function.name}: the module binds every parameter by position or keyword")
    params = list(args.args)
    if drop_self:
        assert params and params[0].arg == "self", f"{function.name}: first parameter must be self"
        params = params[1:]
    defaults = [None] * (len(args.args) - len(args.defaults)) + list(args.defaults)
    defaults = defaults[len(args.args) - len(params):]
    return [p.arg if d is None else f"{p.arg}={ast.unparse(d)}" for p, d in zip(params, defaults)]


def runtime_parameters(text_signature):
    assert text_signature and text_signature.startswith("(") and text_signature.endswith(")"), text_signature
    params = [p.strip().replace(" ", "") for p in text_signature[1:-1].split(",") if p.strip()]
    return [p for p in params if p not in ("$self", "self")]


# --- Values built from the stub's annotations, to call the runtime with ---------------------

def sample(annotation):
    """A value the stub's annotation accepts, for building instances."""
    if isinstance(annotation, ast.BinOp):  # X | None
        return sample(annotation.left)
    if isinstance(annotation, ast.Subscript):
        assert ast.unparse(annotation.value) == "Sequence", ast.unparse(annotation)
        return [sample(annotation.slice)]
    name = ast.unparse(annotation)
    simple = {"float": 0.5, "int": 1, "bool": True, "str": "s"}
    if name in simple:
        return simple[name]
    cls = getattr(tsb, name)
    if is_enumeration(cls):
        return getattr(cls, StubClass(name).members()[0][0])
    return instance(name)


def instance(name):
    init = StubClass(name).function("__init__")
    return getattr(tsb, name)(*[sample(p.annotation) for p in init.args.args[1:]])


def matches(value, annotation):
    """Whether a runtime value has the type the stub's annotation gives."""
    if isinstance(annotation, ast.BinOp):
        assert isinstance(annotation.op, ast.BitOr)
        return matches(value, annotation.left) or matches(value, annotation.right)
    if isinstance(annotation, ast.Constant) and annotation.value is None:
        return value is None
    if isinstance(annotation, ast.Subscript):
        assert ast.unparse(annotation.value) == "list", ast.unparse(annotation)
        return type(value) is list and all(matches(item, annotation.slice) for item in value)
    name = ast.unparse(annotation)
    builtin = {"float": float, "int": int, "bool": bool, "str": str, "None": type(None)}
    return type(value) is (builtin[name] if name in builtin else getattr(tsb, name))


# --- The tests ------------------------------------------------------------------------------

def test_stub_compiles():
    code = compile(STUB_SOURCE, str(STUB_PATH), "exec")
    # Classes are stored by name; the annotated constant is a key of __annotations__.
    assert set(tsb.__all__) <= set(code.co_names) | {c for c in code.co_consts if isinstance(c, str)}


def test_stub_all_equals_the_module_all():
    assert stub_all() == tsb.__all__


def test_stub_defines_exactly_the_exported_names_in_order():
    assert stub_definitions() == tsb.__all__


def test_stub_declares_the_constant_and_the_exception():
    constants = {ast.unparse(n.target): ast.unparse(n.annotation) for n in STUB.body if isinstance(n, ast.AnnAssign)}
    assert constants == {"TARSEL_ROBOT_USER_ID": "str"}
    assert type(tsb.TARSEL_ROBOT_USER_ID) is str
    error = STUB_CLASSES["TarselSdkError"]
    assert [ast.unparse(b) for b in error.bases] == ["Exception"]
    assert tsb.TarselSdkError.__bases__ == (Exception,)


@pytest.mark.parametrize("name", CLASS_NAMES)
def test_public_attributes_and_their_kinds(name):
    cls = getattr(tsb, name)
    stub = StubClass(name)
    assert set(stub.kinds()) == runtime_public_names(cls)
    assert stub.kinds() == {attr: runtime_kind(cls, attr) for attr in runtime_public_names(cls)}


@pytest.mark.parametrize("name", CLASS_NAMES)
def test_final_exactly_where_the_class_cannot_be_subclassed(name):
    cls = getattr(tsb, name)
    assert ("final" in StubClass(name).decorators) == (not cls.__flags__ & BASETYPE)


@pytest.mark.parametrize("name", CLASS_NAMES)
def test_constructor_parameters(name):
    cls = getattr(tsb, name)
    init = StubClass(name).function("__init__")
    if issubclass(cls, BaseException):
        assert init is None  # Exception's own constructor
    elif is_enumeration(cls):
        assert init is None, "enumerations have no constructor"
        with pytest.raises(TypeError):
            cls()
    else:
        assert init is not None
        assert stub_parameters(init, drop_self=True) == runtime_parameters(cls.__text_signature__)


@pytest.mark.parametrize("name", WITH_METHODS)
def test_method_parameters(name):
    cls = getattr(tsb, name)
    stub = StubClass(name)
    for attr, kind in stub.kinds().items():
        if kind not in ("method", "staticmethod"):
            continue
        function = stub.function(attr)
        runtime = getattr(cls, attr).__text_signature__
        assert stub_parameters(function, drop_self=(kind == "method")) == runtime_parameters(runtime), attr
        if kind == "method":
            assert runtime.startswith("($self"), attr


@pytest.mark.parametrize("name", [n for n in CLASS_NAMES if is_enumeration(getattr(tsb, n))])
def test_enumeration_members_in_order(name):
    cls = getattr(tsb, name)
    runtime = [k for k, v in vars(cls).items() if isinstance(v, cls)]
    stub = StubClass(name)
    assert [member for member, _ in stub.members()] == runtime
    assert {annotation for _, annotation in stub.members()} == {f"ClassVar[{name}]"}
    # int(), == and != and the absent hash, as the stub declares them.
    for dunder in ("__int__", "__eq__", "__ne__", "__hash__"):
        assert stub.defines(dunder) and dunder in vars(cls), dunder
    assert cls.__hash__ is None


@pytest.mark.parametrize("name", VALUE_CLASSES)
def test_properties_return_what_the_stub_says(name):
    obj = instance(name)
    stub = StubClass(name)
    properties = [attr for attr, kind in stub.kinds().items() if kind == "property"]
    assert properties
    for attr in properties:
        assert matches(getattr(obj, attr), stub.getter(attr).returns), attr


@pytest.mark.parametrize("name", VALUE_CLASSES)
def test_setters_exactly_where_properties_are_writable(name):
    obj = instance(name)
    stub = StubClass(name)
    for attr, kind in stub.kinds().items():
        if kind != "property":
            continue
        current = getattr(obj, attr)
        if stub.has_setter(attr):
            setattr(obj, attr, current)
            assert matches(getattr(obj, attr), stub.getter(attr).returns), attr
        else:
            with pytest.raises(AttributeError):
                setattr(obj, attr, current)


@pytest.mark.parametrize("name", [n for n in VALUE_CLASSES if n in WITH_METHODS])
def test_value_class_methods_return_what_the_stub_says(name):
    cls = getattr(tsb, name)
    obj = instance(name)
    stub = StubClass(name)
    for attr, kind in stub.kinds().items():
        function = stub.function(attr)
        if kind == "method":
            assert matches(getattr(obj, attr)(), function.returns), attr
        elif kind == "staticmethod":
            arguments = [sample(p.annotation) for p in function.args.args]
            assert matches(getattr(cls, attr)(*arguments), function.returns), attr
