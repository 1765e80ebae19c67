# Sphinx configuration for the Tarsel SDK's documentation site (`make docs`).
project = "Tarsel SDK"
author = "The Tarsel SDK developers"
copyright = "the Tarsel SDK developers"
extensions = ["autoapi.extension", "sphinx.ext.graphviz", "sphinx.ext.napoleon"]

# The reference is read from the type stub, without importing the module: the site builds
# without the extension module and cannot differ from what editors show.
autoapi_type = "python"
autoapi_dirs = ["../tarsel_sdk_py"]
autoapi_file_patterns = ["*.pyi"]
autoapi_member_order = "bysource"
autoapi_options = ["members", "undoc-members", "show-module-summary", "special-members"]
autoapi_add_toctree_entry = False
autoapi_keep_files = False

napoleon_google_docstring = True
napoleon_numpy_docstring = False

graphviz_output_format = "svg"
html_theme = "alabaster"
html_static_path = []
html_theme_options = {"page_width": "1100px", "sidebar_width": "240px"}
exclude_patterns = ["_build"]


# The figures page is the README's "Figures" section, turned from Markdown into
# reStructuredText when the site is built, so that the two never differ.
def readme_figures():
    import pathlib
    import re

    readme = (pathlib.Path(__file__).parent.parent / "README.md").read_text()
    section = readme.split("\n## Figures\n", 1)[1].split("\n## ", 1)[0]
    out = []
    rows = []

    def inline(text):
        text = re.sub(r"\[([^\]]+)\]\([^)]+\)", r"\1", text)
        return re.sub(r"`([^`]+)`", r"``\1``", text)

    def flush_table():
        if rows:
            out.extend(["", ".. list-table::", "   :header-rows: 1", ""])
            for cells in rows:
                out.append(f"   * - {inline(cells[0])}")
                out.extend(f"     - {inline(cell)}" for cell in cells[1:])
            out.append("")
            rows.clear()

    for line in section.splitlines():
        if line.startswith("|"):
            cells = [cell.strip() for cell in line.strip("|").split("|")]
            if not all(set(cell) <= set("-: ") for cell in cells):
                rows.append(cells)
            continue
        flush_table()
        out.append(inline(line))
    flush_table()
    return "\n".join(out)


def add_figures(app, docname, source):
    if docname == "figures":
        source[0] += "\n" + readme_figures() + "\n"


def setup(app):
    app.connect("source-read", add_figures)
