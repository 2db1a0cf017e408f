#!/usr/bin/env python3
"""The theme literal check flags every spelled-out colour and icon glyph outside the theme folder,
and nothing that names them or only looks alike."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "rules"))
import check_theme_literals  # noqa: E402

FLAGGED = {
    "opaque colour": "constexpr QRgb kAmber = 0xFFB45309;",
    "opaque colour in a list": "return {AppColors::emerald500, 0xffd1fae5};",
    "opaque colour given to QColor": "icon->setBadge({QColor::fromRgb(0xFFDBEAFE), 88, 44});",
    "short hex given to QColor": "painter.setPen(QColor(0x2563EB));",
    "hex given to qRgba": "const QRgb veil = qRgba(0x0F, 23, 42, 102);",
    "three numbers": "painter.fillRect(rect(), QColor(15, 23, 42));",
    "four numbers": "shadow->setColor(QColor(15, 23, 42, 18));",
    "declared colour": "const QColor kTranslucentWhite(255, 255, 255, 40);",
    "braced colour": "const QColor veil{0, 0, 0, 140};",
    "numbers to fromRgb": "const QColor c = QColor::fromRgb(37, 99, 235);",
    "numbers to qRgb": "const QRgb line = qRgb(229, 231, 235);",
    "style sheet colour": 'setStyleSheet(QStringLiteral("#pendingCard { background: #FFFFFF; }"));',
    "style sheet colour with alpha": 'label->setStyleSheet(u"color: #80ffffff;"_s);',
    "style sheet rgba": 'const QString fill = QStringLiteral("rgba(255,255,255,38)");',
    "style sheet rgb": 'const QString ink = QStringLiteral("color: rgb(15, 23, 42);");',
    "glyph constant": "constexpr char16_t kChevronGlyph = 0xE5CC;",
    "glyph argument": 'plainItem("nav.home", 0xe88a, "/home");',
    "glyph in QChar": "label->setText(QChar(0xE88A));",
    "glyph cast": "auto *icon = new IconView(char16_t(0xF17E), 18);",
    "glyph at the area's start": "constexpr char32_t kFirst = 0xE000;",
    "glyph at the area's end": "constexpr char32_t kLast = 0xF8FF;",
    "glyph with a suffix": "constexpr char32_t kHome = 0xE88Au;",
    "glyph character escape": "const QChar close = u'\\uE5CD';",
    "glyph string escape": 'label->setText(QStringLiteral("\\uE002"));',
    "glyph long escape": 'label->setText(QString::fromUtf8("\\U0000E002"));',
}

ACCEPTED = {
    "named colour": "painter.setPen(QColor(AppColors::primary));",
    "named colour with alpha": "painter.fillRect(rect(), withAlpha(AppColors::text, 102));",
    "named glyph": "new IconView(AppIcons::close, 20, QColor(AppColors::muted));",
    "Qt colour": "painter.setPen(Qt::white);",
    "computed channels": "line[x] = qRgba(toward(qRed(pixel)), toward(qGreen(pixel)), 0, 255);",
    "colour from a variable": "QColor tint(accent);",
    "numbers elsewhere": "const QRect box(0, 0, 10, 10); const int mask = value & 0xFF;",
    "other wide numbers": "const quint32 crc = 0xEDB88320; const quint16 all = 0xFFFF;",
    "code points outside the area": "c = QChar(0x09E6 + digit); if (in(0xFB50, 0xFDFF)) {}",
    "escape outside the area": 'icon->setText(QStringLiteral("\\u23F3"));',
    "object names": 'setStyleSheet(QStringLiteral("#pendingChip, #deadbeefCard { border: 0; }"));',
    "style sheet with names": 'u"color: %1;"_s.arg(QColor(AppColors::warning).name());',
    "comments": "// was 0xFF2563EB, QColor(15, 23, 42), \"#FFFFFF\" and 0xE5CC\n/* u'\\uE5CD' */",
}


def problems_in(snippet, folder_parts=("src", "core", "widgets")):
    with tempfile.TemporaryDirectory() as root:
        folder = pathlib.Path(root, *folder_parts)
        folder.mkdir(parents=True)
        path = folder / "sample.cpp"
        path.write_text("void f() {\n" + snippet + "\n}\n")
        return check_theme_literals.check_file(path)


class CheckThemeLiteralsTest(unittest.TestCase):
    def test_flags_every_spelled_literal(self):
        for name, snippet in FLAGGED.items():
            with self.subTest(name):
                self.assertEqual(len(problems_in(snippet)), 1, snippet)

    def test_accepts_names(self):
        for name, snippet in ACCEPTED.items():
            with self.subTest(name):
                self.assertEqual(problems_in(snippet), [], snippet)

    def test_names_the_line_inside_a_long_literal(self):
        snippet = (
            'int a;\nconst char *sheet = R"(\n'
            "  QFrame { border: 0; }\n"
            "  QLabel { color: #0F172A; }\n"
            ')";'
        )
        (problem,) = problems_in(snippet)
        self.assertIn("sample.cpp:5:", problem)
        self.assertIn("#0F172A", problem)

    def test_theme_folder_holds_the_values(self):
        self.assertEqual(problems_in(FLAGGED["opaque colour"], ("src", "core", "theme")), [])
        self.assertEqual(len(problems_in(FLAGGED["opaque colour"], ("src", "theme"))), 1)

    def test_exit_code_follows_findings(self):
        with tempfile.TemporaryDirectory() as folder:
            source = pathlib.Path(folder) / "bad.cpp"
            source.write_text("constexpr char16_t kClose = 0xE5CD;\n")
            self.assertEqual(check_theme_literals.main(["check", folder]), 1)
            source.write_text("constexpr char16_t kClose = AppIcons::close;\n")
            self.assertEqual(check_theme_literals.main(["check", folder]), 0)


if __name__ == "__main__":
    unittest.main()
