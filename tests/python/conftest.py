"""Helpers that several test modules share; they import them from here."""
import types

import pytest

NAN = float("nan")


def properties(cls):
    """A class's properties, in the order the class declares them."""
    return [name for name, value in vars(cls).items()
            if isinstance(value, types.GetSetDescriptorType)]


def plain(value):
    """A value as comparable data, since the classes compare by identity: (class name, fields)."""
    if isinstance(value, list):
        return [plain(item) for item in value]
    if type(value).__module__ == "tarsel_sdk_bindings":
        return type(value).__name__, {name: plain(getattr(value, name))
                                      for name in properties(type(value))}
    return value


class call:
    """One call of a client method, named after the method (and the case, if several)."""

    def __init__(self, method, *args, case=None, **kwargs):
        self.method, self.args, self.kwargs = method, args, kwargs
        self.id = method if case is None else f"{method}-{case}"

    def __call__(self, client):
        return getattr(client, self.method)(*self.args, **self.kwargs)


def cases(table):
    """A table's rows as parameters, each named by its call."""
    return [pytest.param(*row, id=row[0].id) for row in table]
