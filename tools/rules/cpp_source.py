"""C++ sources for the rule checks: finding them below folders and splitting them into tokens."""

import pathlib
import re
import sys

SOURCE_SUFFIXES = {".cpp", ".h", ".hpp", ".cc"}

TOKEN = re.compile(
    r"""
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])+')
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<name>[A-Za-z_]\w*)
  | (?P<op>::|->|\.\.\.|[-+*/%&|^!~<>=]=?|&&|\|\||[()\[\]{},;.?:#\\])
    """,
    re.VERBOSE | re.DOTALL,
)


def spans(text):
    """Yields (kind, start, end) for every token, white space and comments included."""
    position = 0
    while position < len(text):
        match = TOKEN.match(text, position)
        if match is None:
            position += 1
            continue
        kind = "string" if match.group("string") is not None else match.lastgroup
        yield kind, match.start(), match.end()
        position = match.end()


def tokenize(text):
    """Yields (kind, value, line) for every token but white space and comments."""
    line = 1
    for kind, start, end in spans(text):
        value = text[start:end]
        if kind not in ("space", "comment"):
            yield kind, value, line
        line += value.count("\n")


def sources(paths):
    """The C++ files among `paths`, and below those that are folders."""
    for path in map(pathlib.Path, paths):
        if path.is_dir():
            yield from sorted(p for p in path.rglob("*") if p.suffix in SOURCE_SUFFIXES)
        elif path.exists():
            yield path


def report(paths, check_file, summary):
    """Prints each problem the check finds in the sources under `paths`, then `summary` with their
    count on standard error; returns the exit status."""
    problems = [problem for path in sources(paths) for problem in check_file(path)]
    return print_problems(problems, summary)


def print_problems(problems, summary):
    """Prints each problem, then `summary` with their count on standard error; returns the exit
    status."""
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} {summary}", file=sys.stderr)
        return 1
    return 0
