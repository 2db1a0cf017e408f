#!/usr/bin/env python3
"""Fails on a colour or an icon glyph spelled out instead of named from the theme.

The theme folder (src/core/theme) holds the one table of colours (AppColors) and the one table of
icon glyphs (AppIcons); all other code names their entries, so that a colour or a glyph changes in
one place. Flagged outside that folder, in code:
- an opaque colour number, 0xFFrrggbb;
- a colour made from literal numbers: a hex number, or three or four plain numbers, given to
  QColor (a constructor call or a declared variable), QColor::fromRgb(a), qRgb or qRgba;
- a number in the icon font's private use area, U+E000 to U+F8FF (`0xE5CC`, `QChar(0xE5CC)`,
  `char16_t(0xE5CC)`);
and in string and character literals (style sheets included):
- "#rrggbb" and "#aarrggbb", and rgb(...) or rgba(...) with numbers;
- an escape of a private use code point, u'\\uE5CD' or "\\uE5CD".
Comments are not read.

Usage: check_theme_literals.py PATH... (files or folders; C++ sources and headers below folders)
Prints one line per literal and exits 1 when there is any.
"""

import bisect
import re
import sys

from cpp_source import report, spans

THEME_FOLDER = ("src", "core", "theme")

OPAQUE_COLOUR = re.compile(r"\b0[xX][fF]{2}[0-9a-fA-F]{6}\b")
# A hex number (but an opaque colour, reported above) or three or four numbers.
MADE_COLOUR = re.compile(
    r"\b(?:QColor(?:::fromRgba?)?(?:\s+\w+)?|qRgba?)\s*[({]\s*"
    r"(?:0[xX](?![fF]{2}[0-9a-fA-F]{6}\b)[0-9a-fA-F]+\b|\d+\s*,\s*\d+\s*,\s*\d+\b)"
)
GLYPH_NUMBER = re.compile(r"\b0[xX]0*([eEfF][0-9a-fA-F]{3})[uUlL]*\b")
HASH_COLOUR = re.compile(r"#(?:[0-9a-fA-F]{8}|[0-9a-fA-F]{6})(?![\w-])")
RGB_FUNCTION = re.compile(r"\brgba?\(\s*\d[^)]*\)")
GLYPH_ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})")

COLOUR_HINT = "name it in AppColors (src/core/theme/app_colors.h)"
GLYPH_HINT = "name it in AppIcons (src/core/theme/app_icons.h)"


def in_private_use_area(digits):
    return 0xE000 <= int(digits, 16) <= 0xF8FF


def is_theme_file(path):
    parts = path.resolve().parts
    width = len(THEME_FOLDER)
    return any(parts[i : i + width] == THEME_FOLDER for i in range(len(parts) - width + 1))


def code_and_literals(text):
    """The text with comments and literals blanked (offsets kept), and the literals' spans."""
    code = list(text)
    literals = []
    for kind, start, end in spans(text):
        if kind in ("comment", "string", "char"):
            for index in range(start, end):
                if code[index] != "\n":
                    code[index] = " "
            if kind != "comment":
                literals.append((start, end))
    return "".join(code), literals


def findings_in(text):
    """(offset, message) for every literal the theme should name."""

    def colour(offset, literal):
        return offset, f"colour `{literal}`: {COLOUR_HINT}"

    def glyph(offset, literal):
        return offset, f"icon glyph `{literal}`: {GLYPH_HINT}"

    code, literals = code_and_literals(text)
    found = [
        colour(match.start(), match.group(0))
        for pattern in (OPAQUE_COLOUR, MADE_COLOUR)
        for match in pattern.finditer(code)
    ]
    found += [
        glyph(match.start(), match.group(0))
        for match in GLYPH_NUMBER.finditer(code)
        if in_private_use_area(match.group(1))
    ]
    for start, end in literals:
        literal = text[start:end]
        found += [
            colour(start + match.start(), match.group(0))
            for pattern in (HASH_COLOUR, RGB_FUNCTION)
            for match in pattern.finditer(literal)
        ]
        found += [
            glyph(start + match.start(), match.group(0))
            for match in GLYPH_ESCAPE.finditer(literal)
            if in_private_use_area(match.group(1) or match.group(2))
        ]
    return sorted(found)


def check_file(path):
    if is_theme_file(path):
        return []
    text = path.read_text(encoding="utf-8", errors="replace")
    line_starts = [0] + [index + 1 for index, char in enumerate(text) if char == "\n"]
    return [
        f"{path}:{bisect.bisect_right(line_starts, offset)}: {message}"
        for offset, message in findings_in(text)
    ]


def main(argv):
    return report(
        argv[1:],
        check_file,
        "colour(s) or icon glyph(s) spelled out; the theme's tables name them (src/core/theme).",
    )


if __name__ == "__main__":
    sys.exit(main(sys.argv))
