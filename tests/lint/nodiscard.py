"""Every function that returns a Result or PyResult is declared [[nodiscard]]: libstdc++ 12's
std::expected has no class-level attribute, so a dropped error would otherwise pass silently.

    python3 tests/lint/nodiscard.py [--fix] DIR...

Lists each declaration without the attribute and exits 1; --fix adds it instead. Out-of-line
member definitions (Class::name) are left alone: the declaration in the class carries it."""
import re
import sys
from pathlib import Path

SPECIFIERS = r"(?:(?:static|inline|constexpr|consteval|virtual|friend|explicit)\s+)*"
START = re.compile(r"^(\s*(?:template\s*<.*>\s*)?)(" + SPECIFIERS + r")((?:Py)?Result<)")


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


def unmarked(line):
    """Where [[nodiscard]] belongs in a declaration that lacks it, or None."""
    found = START.match(line)
    if not found or "[[nodiscard]]" in line:
        return None
    name = declarator(line, found.start(3))
    if name is None or "::" in name or name == "operator":
        return None
    return found.start(2)


def main(argv):
    fix = "--fix" in argv
    roots = [Path(arg) for arg in argv[1:] if arg != "--fix"]
    missing = 0
    for path in sorted(p for root in roots for p in root.rglob("*") if p.suffix in (".h", ".cpp")):
        lines = path.read_text().splitlines(keepends=True)
        for number, line in enumerate(lines):
            at = unmarked(line)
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
