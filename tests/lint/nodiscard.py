"""Every function that returns a Result or PyResult is declared [[nodiscard]]: libstdc++ 12's
std::expected has no class-level attribute, so a dropped error would otherwise pass silently.

    python3 tests/lint/nodiscard.py [--fix] DIR...

Lists each declaration without the attribute and exits 1; --fix adds it instead. Definitions
of what is declared elsewhere, out-of-line members (Class::name) and free functions a header
declares at namespace scope, are left alone: the declaration carries it."""
import re
import sys
from pathlib import Path

SPECIFIERS = r"(?:(?:static|inline|constexpr|consteval|virtual|friend|explicit)\s+)*"
START = re.compile(r"^(\s*(?:template\s*<.*>\s*)?)(?:\[\[nodiscard\]\]\s*)?(" + SPECIFIERS + r")((?:Py)?Result<)")


def declarator(line, type_start):
    """The name declared after the Result<...> type that starts at type_start, or None."""
    depth, i = 0, type_start
    while i < len(line):
        if line[i] == "<":
            depth += 1
        elif line[i] == ">":
            depth -= 1
            if depth == 0:
                break
        i += 1
    match = re.match(r"\s*([A-Za-z_][\w:]*)\s*\(", line[i + 1:])
    return match.group(1) if match else None


def declared_name(line):
    """The name a Result-returning declaration or definition on this line declares, or None."""
    found = START.match(line)
    if not found:
        return None
    name = declarator(line, found.start(3))
    if name is None or name == "operator":
        return None
    return name


def at_namespace_scope(line):
    # clang-format indents class members and leaves namespace members at the margin.
    return not line[:1].isspace()


def unmarked(line, declared_in_headers):
    """Where [[nodiscard]] belongs in a declaration that lacks it, or None."""
    name = declared_name(line)
    if name is None or "[[nodiscard]]" in line or "::" in name:
        return None
    if at_namespace_scope(line) and name in declared_in_headers:
        return None
    return START.match(line).start(2)


def main(argv):
    fix = "--fix" in argv
    roots = [Path(arg) for arg in argv[1:] if arg != "--fix"]
    missing = 0
    paths = sorted(p for root in roots for p in root.rglob("*") if p.suffix in (".h", ".cpp"))
    declared_in_headers = {name for path in paths if path.suffix == ".h"
                           for line in path.read_text().splitlines()
                           if at_namespace_scope(line) and (name := declared_name(line))}
    for path in paths:
        lines = path.read_text().splitlines(keepends=True)
        headers = declared_in_headers if path.suffix == ".cpp" else set()
        for number, line in enumerate(lines):
            at = unmarked(line, headers)
            if at is None:
                continue
            missing += 1
            if fix:
                lines[number] = line[:at] + "[[nodiscard]] " + line[at:]
            else:
                print(f"{path}:{number + 1}: returns a Result without [[nodiscard]]: {line.strip()}")
        if fix:
            path.write_text("".join(lines))
    return 1 if missing and not fix else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
