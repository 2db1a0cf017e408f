#!/usr/bin/env python3
"""Fails on a name of a source file's own that another source of the same target declares too.

The build compiles a target's sources in batches, several sources to one translation unit
(CMAKE_UNITY_BUILD). Two sources of a target that each keep a `kGap` or a `plainLabel` of their own
stop compiling once they share a batch, and which sources share one changes whenever a source is
added. So a name of a source's own is unique within its target: a name declared directly in an
anonymous namespace, or declared `static` at namespace scope. The same helper in two sources is
better written once anyway. For the same reason a name of a source's own is none that a header
included by a source of its target declares at namespace scope: in one batch the two meet, and a call
of the name becomes ambiguous.

A target, for this check: src/domain, src/core, src/app, src/host, each src/features/<name>, each
folder of tests/ and of tools/, each benchmark and bench/'s support (the program's layers are CMake
targets of their own, but src/core holds two, which share this check).

Usage: check_unity_names.py ROOT (the checkout)
Prints one line per clash and exits 1 when there is any.
"""

import collections
import pathlib
import re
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
    return [(name, line) for name, line, own, _ in namespace_names(text) if own]


def namespace_names(text):
    """(name, line, own, namespaces) for each name declared at namespace scope; own when the source
    keeps it to itself (an anonymous namespace, `static`); namespaces the named ones around it."""
    found = []
    scopes = []  # for each open brace: "anon", "block" or the names of a named namespace
    declaration = []  # the tokens of the declaration being read at namespace scope
    named = False  # whether the declaration's name has been read
    parens = 0  # braces inside parentheses (a macro's arguments) end no declaration
    for kind, value, line in tokenize(without_preprocessor_lines(text)):
        parens += (value == "(") - (value == ")")
        at_namespace_scope = "block" not in scopes
        opened = None
        if at_namespace_scope and value == "{" and [v for _, v, _ in declaration[:1]] == ["namespace"]:
            opened = "anon" if len(declaration) == 1 else tuple(
                v for kind_, v, _ in declaration[1:] if kind_ == "name"
            )
        if at_namespace_scope and not named:
            if value in NAME_ENDS:
                name = declared_name(declaration) if declaration else None
                own = scopes[-1:] == ["anon"] or any(v == "static" for _, v, _ in declaration)
                if name:
                    namespaces = tuple(n for scope in scopes if isinstance(scope, tuple) for n in scope)
                    found.append((name, declaration[0][2], own, namespaces))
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
            if "block" not in scopes and parens == 0:
                declaration, named = [], False
        elif value == ";" and at_namespace_scope:
            declaration, named = [], False
    return found


# The namespaces that a source's own names live inside, and that tests open with `using`.
OUTER_NAMESPACES = {"corvanta", "test", "fake"}
# Names that every type overloads on purpose, found by argument-dependent lookup.
OVERLOADED = {"qHash", "swap"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


class Headers:
    """The project's headers that a source includes, directly or through other headers, and the
    names each declares at namespace scope."""

    def __init__(self, root):
        self.root = root
        self.roots = [root / "src", root / "tests", root / "tools", root / "bench"]
        self.roots += [path for path in (root / "tools").glob("*") if path.is_dir()]
        self._includes = {}
        self._names = {}

    def resolve(self, name, beside):
        for folder in [beside, *self.roots]:
            path = folder / name
            if path.is_file():
                return path
        return None

    def includes(self, path):
        """The project headers that `path` includes, directly or not."""
        if path not in self._includes:
            self._includes[path] = set()
            found = set()
            for name in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
                header = self.resolve(name, path.parent)
                if header and header not in found:
                    found.add(header)
                    found |= self.includes(header)
            self._includes[path] = found
        return self._includes[path]

    def names(self, header):
        """The names a header declares at namespace scope for every source that includes it."""
        if header not in self._names:
            text = header.read_text(encoding="utf-8", errors="replace")
            # A name in a namespace of its own (AppIcons::send) is reached only by that name.
            self._names[header] = {
                name
                for name, _, own, namespaces in namespace_names(text)
                if not own and set(namespaces) <= OUTER_NAMESPACES and name not in OVERLOADED
            }
        return self._names[header]


def clashes(root):
    """One line for each source that shares a name of its own with an earlier one of its target."""
    root = pathlib.Path(root)
    headers = Headers(root)
    seen = collections.defaultdict(dict)
    included = collections.defaultdict(set)
    own = []
    problems = []
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*.cpp")):
            relative = path.relative_to(root)
            if relative.parts[0] == "tests" and "host/win" in relative.as_posix():
                continue
            target = target_of(relative)
            included[target] |= headers.includes(path)
            names = seen[target]
            for name, line in own_names(path.read_text(encoding="utf-8", errors="replace")):
                own.append((target, relative, name, line))
                first = names.setdefault(name, relative)
                if first != relative:
                    problems.append(
                        f"{relative}:{line}: `{name}` is also a name of {first}'s own: sources of "
                        "one target are compiled together, so give one of them another name "
                        "(or share the one helper)"
                    )
    for target, relative, name, line in own:
        for header in sorted(included[target]):
            if name in headers.names(header):
                problems.append(
                    f"{relative}:{line}: `{name}` is also declared in {header.relative_to(root)}, "
                    "which a source of its target includes: sources of one target are compiled "
                    "together, so give the source's own another name (or use the header's)"
                )
                break
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    return print_problems(clashes(argv[1]), "names of a source's own clash within a target")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
