"""Every public name of the stub, with each method, property and enumeration member, has a
docstring that says more than its signature: the stub is what editors show."""
import ast
from pathlib import Path

import pytest

STUB = Path(__file__).resolve().parents[2] / "tarsel_sdk_py" / "tarsel_sdk_bindings.pyi"


def string_after(body, index):
    """The docstring a stub gives an attribute: a string literal on the statement after it."""
    if index + 1 < len(body):
        following = body[index + 1]
        if isinstance(following, ast.Expr) and isinstance(following.value, ast.Constant):
            return following.value.value
    return None


def is_setter(function):
    return any(isinstance(d, ast.Attribute) and d.attr == "setter" for d in function.decorator_list)


def kind_of(function):
    return "property" if any(isinstance(d, ast.Name) and d.id == "property" for d in function.decorator_list) \
        else "method"


def documented_items():
    """(kind, qualified name, signature text, docstring) of everything a user can reach."""
    tree = ast.parse(STUB.read_text())
    yield "module", "tarsel_sdk_bindings", "", ast.get_docstring(tree)
    for index, node in enumerate(tree.body):
        if isinstance(node, ast.AnnAssign):
            yield "attribute", node.target.id, ast.unparse(node), string_after(tree.body, index)
        if not isinstance(node, ast.ClassDef):
            continue
        yield "class", node.name, f"class {node.name}", ast.get_docstring(node)
        for position, item in enumerate(node.body):
            if isinstance(item, ast.FunctionDef) and not is_setter(item):
                signature = f"def {item.name}({ast.unparse(item.args)})"
                yield kind_of(item), f"{node.name}.{item.name}", signature, ast.get_docstring(item)
            elif isinstance(item, ast.AnnAssign) and "ClassVar" in ast.unparse(item.annotation) \
                    and item.target.id != "__hash__":
                yield "member", f"{node.name}.{item.target.id}", ast.unparse(item), string_after(node.body, position)


def says_more_than(signature, name, docstring):
    if not docstring:
        return False
    words = docstring.split()
    bare = name.rsplit(".", 1)[-1].lower().replace("_", " ")
    return len(words) >= 3 and docstring.strip().rstrip(".").lower() not in (bare, signature.lower())


ITEMS = list(documented_items())


@pytest.mark.parametrize("kind", ["module", "attribute", "class", "method", "property", "member"])
def test_every_item_of_a_kind_is_documented(kind):
    items = [(name, signature, doc) for found, name, signature, doc in ITEMS if found == kind]
    assert items, f"no {kind} found in the stub: the walk is broken"
    missing = [name for name, signature, doc in items if not says_more_than(signature, name, doc)]
    assert missing == []
