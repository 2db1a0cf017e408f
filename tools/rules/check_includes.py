#!/usr/bin/env python3
"""Fails on an #include that goes round the layers.

- A screen or widget of a feature (a source below src/features/<name>/screens or .../widgets) draws
  what its provider holds and hands the user's actions to it: it includes no API service (a header
  named `*_api_service.h` or `*_api.h`) and nothing of the database (src/core/db). The files that
  still do so are listed in SCREENS_STILL_LOADING, each until its provider takes the calls over; an
  entry whose file keeps the rule is reported too, so that the list only shrinks.
- No source of src/ or tests/ includes a path that climbs out of its folder (`"../x.h"`): each
  layer's include view names only its own folders, and a climbing path slips past that view.

Usage: check_includes.py ROOT (the checkout)
Prints one line per offending include and exits 1 when there is any.
"""

import pathlib
import re
import sys

from cpp_source import print_problems, sources

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SERVICE_HEADER = re.compile(r"(?:^|/)\w+_api(?:_service)?\.h$")
DATABASE_FOLDER = "core/db/"
DRAWING_FOLDERS = {"screens", "widgets"}

# Screens and widgets that still call an API service themselves, relative to the checkout. Each
# leaves the list once a provider of its feature loads and writes for it.
SCREENS_STILL_LOADING = frozenset()


def includes_in(text):
    """(line, path) for every #include of the text."""
    return [
        (text.count("\n", 0, match.start()) + 1, match.group(2))
        for match in INCLUDE.finditer(text)
    ]


def is_drawing_source(relative):
    parts = relative.parts
    return len(parts) > 4 and parts[:2] == ("src", "features") and parts[3] in DRAWING_FOLDERS


def loads_by_itself(included):
    return included.startswith(DATABASE_FOLDER) or SERVICE_HEADER.search(included) is not None


def problems_in(root, relative, allowed):
    text = (root / relative).read_text(encoding="utf-8", errors="replace")
    problems = []
    drawing = is_drawing_source(relative) and relative.as_posix() not in allowed
    for line, included in includes_in(text):
        where = f"{relative.as_posix()}:{line}"
        if included.startswith("../"):
            problems.append(f"{where}: `{included}` climbs out of its folder; name it from src/")
        elif drawing and loads_by_itself(included):
            problems.append(
                f"{where}: `{included}` in a screen or widget; its feature's provider loads and "
                "writes (docs/layers.md)"
            )
    return problems


def check(root, allowed=None):
    root = pathlib.Path(root)
    allowed = SCREENS_STILL_LOADING if allowed is None else allowed
    problems = []
    for folder in ("src", "tests"):
        for path in sources([root / folder]):
            problems += problems_in(root, path.relative_to(root), allowed)
    for entry in sorted(allowed):
        path = root / entry
        if not path.exists() or not any(
            loads_by_itself(included) for _, included in includes_in(path.read_text())
        ):
            problems.append(f"{entry}: keeps the rule now; take it off SCREENS_STILL_LOADING")
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    return print_problems(check(argv[1]), "include(s) round the layers")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
