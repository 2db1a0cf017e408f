#!/usr/bin/env python3
"""Fails on a temporary inside a co_await expression.

GCC 12 destroys the temporaries of a co_await expression twice, which corrupts the heap in
optimised builds. The awaited call may therefore take only named values: names (through `.`,
`->` and `::`), `std::move` of a name, `*name`, `&name`, `&Class::member`, number and character
literals, `true`, `false`, `nullptr` and `this`. Everything else (braces, string literals, nested
calls, arithmetic) is named in a local before the co_await.

It also fails on `co_return` of a data member (`_name`, `this->name`, or a member or the target of
one): QCoro's promise takes a non-const lvalue through a forwarding overload that moves from it, so
returning a member empties the object. Copy it into a local and return the local.

Usage: check_co_await.py PATH... (files or folders; C++ sources and headers below folders)
Prints one line per offending co_await and exits 1 when there is any.
"""

import sys

from cpp_source import report, tokenize

SIMPLE_WORDS = {"true", "false", "nullptr", "this"}


def is_name_chain(tokens):
    """name ( (. | -> | ::) name )*, with an optional leading :: ."""
    if tokens and tokens[0][1] == "::":
        tokens = tokens[1:]
    if not tokens or tokens[0][0] != "name":
        return False
    for index, token in enumerate(tokens):
        expected_name = index % 2 == 0
        if expected_name != (token[0] == "name"):
            return False
        if not expected_name and token[1] not in (".", "->", "::"):
            return False
    return len(tokens) % 2 == 1


def is_simple_argument(tokens):
    """True when the argument names a value instead of making one."""
    if len(tokens) == 1 and (tokens[0][0] in ("number", "char") or tokens[0][1] in SIMPLE_WORDS):
        return True
    if len(tokens) == 2 and tokens[0][1] == "-" and tokens[1][0] == "number":
        return True
    if tokens and tokens[0][1] == "std" and [t[1] for t in tokens[1:4]] == ["::", "move", "("]:
        if tokens[-1][1] != ")":
            return False
        return is_simple_argument(tokens[4:-1])
    while tokens and tokens[0][1] in ("*", "&"):
        tokens = tokens[1:]
    return is_name_chain(tokens)


def split_arguments(tokens):
    """Splits the tokens between a call's parentheses at its top-level commas."""
    arguments, current, depth = [], [], 0
    for token in tokens:
        if token[1] in "([{":
            depth += 1
        elif token[1] in ")]}":
            depth -= 1
        if token[1] == "," and depth == 0:
            arguments.append(current)
            current = []
        else:
            current.append(token)
    if current:
        arguments.append(current)
    return arguments


def closing_index(tokens, start):
    """Index of the bracket closing the one at `start`."""
    depth = 0
    for index in range(start, len(tokens)):
        if tokens[index][1] in "([{":
            depth += 1
        elif tokens[index][1] in ")]}":
            depth -= 1
            if depth == 0:
                return index
    return len(tokens) - 1


def operand_problem(tokens, start):
    """Why the co_await operand starting at tokens[start] makes a temporary, or None."""
    index = start
    # `co_await std::move(task)` awaits a name.
    if [t[1] for t in tokens[index : index + 3]] == ["std", "::", "move"]:
        end = closing_index(tokens, index + 3)
        inner = tokens[index + 4 : end]
        return None if is_simple_argument(inner) else "awaits something made inside std::move"
    callee = []
    calls = 0
    while index < len(tokens):
        kind, value, _ = tokens[index]
        if kind == "name" or value in (".", "->", "::", "*"):
            callee.append(tokens[index])
            index += 1
            continue
        if value == "<" and callee:
            # A template argument list of the callee: skip it.
            depth = 0
            while index < len(tokens):
                if tokens[index][1] == "<":
                    depth += 1
                elif tokens[index][1] == ">":
                    depth -= 1
                    if depth == 0:
                        break
                index += 1
            index += 1
            continue
        if value == "(":
            end = closing_index(tokens, index)
            for argument in split_arguments(tokens[index + 1 : end]):
                if not is_simple_argument(argument):
                    text = " ".join(t[1] for t in argument)
                    return f"argument `{text}` is a temporary"
            calls += 1
            index = end + 1
            following = tokens[index][1] if index < len(tokens) else ";"
            if following in (".", "->"):
                return "awaits a member of a call's result (a temporary)"
            continue
        if value == "{":
            return "braced initialiser"
        break
    if index < len(tokens) and tokens[index][1] not in (";", ")", ",", "]", "}"):
        return f"operand continues with `{tokens[index][1]}`"
    return None


def returns_member(tokens, start):
    """True when the co_return operand starting at tokens[start] names a data member."""
    end = start
    while end < len(tokens) and tokens[end][1] != ";":
        end += 1
    operand = tokens[start:end]
    while operand and operand[0][1] in ("*", "&"):
        operand = operand[1:]
    if not is_name_chain(operand):
        return False
    return operand[0][1] == "this" or operand[0][1].startswith("_")


def check_file(path):
    text = path.read_text(encoding="utf-8", errors="replace")
    tokens = list(tokenize(text))
    problems = []
    for index, (kind, value, line) in enumerate(tokens):
        if kind == "name" and value == "co_await":
            problem = operand_problem(tokens, index + 1)
            if problem:
                problems.append(f"{path}:{line}: temporary in a co_await expression: {problem}")
        elif kind == "name" and value == "co_return" and returns_member(tokens, index + 1):
            problems.append(f"{path}:{line}: co_return of a data member moves it out of the object")
    return problems


def main(argv):
    return report(
        argv[1:],
        check_file,
        "coroutine rule broken: a temporary inside co_await (GCC 12 destroys it twice: name each "
        "value in a local first) or a data member given to co_return (it is moved out: return a "
        "local copy).",
    )


if __name__ == "__main__":
    sys.exit(main(sys.argv))
