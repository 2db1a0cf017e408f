#!/usr/bin/env python3
"""Fails on a name of a source file's own that another source of the same target declares too.

The build compiles a target's sources in batches, several sources to one translation unit
(CMAKE_UNITY_BUILD). Two sources of a target that each keep a `kGap` or a `plainLabel` of their own
stop compiling once they share a batch, and which sources share one changes whenever a source is
added. So a name of a source's own is unique within its target: a name declared directly in an
anonymous namespace, or declared `static` at namespace scope. The same helper in two sources is
better written once anyway.

A target, for this check: src/domain, src/core, src/app, src/host, each src/features/<name>, each
folder of tests/ and of tools/, each benchmark and bench/'s support (the program's layers are CMake
targets of their own, but src/core holds two, which share this check).

Usage: check_unity_names.py ROOT (the checkout)
Prints one line per clash and exits 1 when there is any.
"""

import collections
import pathlib
import sys

from cpp_source import print_problems, tokenize

FOLDERS = ("src", "tests", "tools", "bench")
# Tokens that end the part of a declaration that names it.
NAME_ENDS = {"(", "=", "{", ";", "[", ":"}
KIND_WORDS = {"struct", "class", "union", "enum"}


def target_of(relative):
    """The group of sources that share batches, for a path relative to the checkout."""
    parts = relative.parts
    if parts[0] == "src":
        if parts[1] == "features":
            return "/".join(parts[:3])
        return "/".join(parts[:2])
    if parts[0] == "bench":
        # Each benchmark is a program of its own; the other sources are their support library.
        return relative.as_posix() if relative.name.endswith("_bench.cpp") else "bench"
    return "/".join(parts[:-1])


def declared_name(tokens):
    """The name that a declaration at namespace scope declares, from its tokens before what ends
    the name; None where it declares none of its own (a namespace, a macro, an operator)."""
    values = [value for _, value, _ in tokens]
    if values[:1] == ["template"]:
        depth = 0
        for index, value in enumerate(values):
            depth += (value == "<") - (value == ">")
            if value == ">" and depth == 0:
                tokens, values = tokens[index + 1 :], values[index + 1 :]
                break
    if not values or values[0] in ("namespace", "static_assert", "extern", "friend", "#"):
        return None
    if values[0] == "using":
        return values[1] if len(values) == 2 else None
    for index, value in enumerate(values):
        if value in KIND_WORDS:
            following = [v for v in values[index + 1 :] if v != "class"]
            return following[0] if following and following[0][0].isalpha() else None
    if "operator" in values:
        return None
    names = [value for kind, value, _ in tokens if kind == "name"]
    return names[-1] if names and not names[-1].isupper() else None


def without_preprocessor_lines(text):
    """The text with its directives blanked, lines kept."""
    return "\n".join("" if line.lstrip().startswith("#") else line for line in text.split("\n"))


def own_names(text):
    """(name, line) for each name that a source keeps to itself."""
    found = []
    scopes = []  # for each open brace: "anon", "ns" (a named namespace) or "block"
    declaration = []  # the tokens of the declaration being read at namespace scope
    named = False  # whether the declaration's name has been read
    for kind, value, line in tokenize(without_preprocessor_lines(text)):
        at_namespace_scope = "block" not in scopes
        opened = None
        if at_namespace_scope and value == "{" and [v for _, v, _ in declaration[:1]] == ["namespace"]:
            opened = "anon" if len(declaration) == 1 else "ns"
        if at_namespace_scope and not named:
            if value in NAME_ENDS:
                name = declared_name(declaration) if declaration else None
                own = scopes[-1:] == ["anon"] or any(v == "static" for _, v, _ in declaration)
                if name and own:
                    found.append((name, declaration[0][2]))
                named = True
            else:
                declaration.append((kind, value, line))
        if value == "{":
            scopes.append(opened or "block")
            if opened:
                declaration, named = [], False
        elif value == "}":
            if scopes:
                scopes.pop()
            if "block" not in scopes:
                declaration, named = [], False
        elif value == ";" and at_namespace_scope:
            declaration, named = [], False
    return found


def clashes(root):
    """One line for each source that shares a name of its own with an earlier one of its target."""
    root = pathlib.Path(root)
    seen = collections.defaultdict(dict)
    problems = []
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*.cpp")):
            relative = path.relative_to(root)
            if relative.parts[0] == "tests" and "host/win" in relative.as_posix():
                continue
            names = seen[target_of(relative)]
            for name, line in own_names(path.read_text(encoding="utf-8", errors="replace")):
                first = names.setdefault(name, relative)
                if first != relative:
                    problems.append(
                        f"{relative}:{line}: `{name}` is also a name of {first}'s own: sources of "
                        "one target are compiled together, so give one of them another name "
                        "(or share the one helper)"
                    )
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    return print_problems(clashes(argv[1]), "names of a source's own clash within a target")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
