#!/usr/bin/env python3
"""The unity name check flags a name of a source's own that another source of its target keeps too,
and nothing that cannot clash when the two are compiled together."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "rules"))
import check_unity_names  # noqa: E402

# Each case: the text of two sources of one target, and the name that clashes (None: no clash).
CASES = {
    "constant": ("namespace {\nconstexpr int kGap = 12;\n}", "namespace {\nconst int kGap = 8;\n}",
                 "kGap"),
    "function": ("namespace {\nQLabel *plain(const QString &t)\n{\n    return nullptr;\n}\n}",
                 "namespace corvanta {\nnamespace {\nQLabel *plain(int)\n{\n}\n} // namespace\n}",
                 "plain"),
    "struct and alias": ("namespace {\nstruct Scan\n{\n    int a;\n};\n}",
                         "namespace {\nusing Scan = int;\n}", "Scan"),
    "enum class": ("namespace {\nenum class Kind : int { a, b };\n}",
                   "namespace {\nenum class Kind { c };\n}", "Kind"),
    "template": ("namespace {\ntemplate <typename T>\nstd::optional<T> failureOf(Task<T> t)\n{\n}\n}",
                 "namespace {\nint failureOf;\n}", "failureOf"),
    "static function": ("static bool isBlank(char c) { return c == ' '; }",
                        "namespace x {\nstatic bool isBlank(int) { return true; }\n}", "isBlank"),
    "lambda constant": ("namespace {\nconst auto pick = [](int a) { return a; };\n}",
                        "namespace {\nint pick() { return 1; }\n}", "pick"),
    "members are not file names": ("class A\n{\n    static int count;\n    int kGap = 1;\n};",
                                   "namespace {\nstruct B\n{\n    static int count;\n};\n}", None),
    "names in a named namespace": ("namespace a {\nint helper();\n}",
                                   "namespace b {\nint helper();\n}", None),
    "locals": ("void f()\n{\n    int kGap = 1;\n}", "namespace {\nvoid g()\n{\n    int kGap = 2;\n}\n}",
               None),
    "macros and tests": ("namespace {\nTEST(A, B)\n{\n}\nQ_DECLARE_METATYPE(X)\n}",
                         "namespace {\nTEST(A, C)\n{\n}\n}", None),
    "directives": ("#include <QLabel>\nnamespace {\nint one;\n}", "#define one 1\nnamespace {\nint two;\n}",
                   None),
    "braces in a macro's arguments": (
        "namespace {\nINSTANTIATE(A, Values(Case{\"a\"}, Case{\"b\"}));\n}",
        "namespace {\nstruct Case\n{\n};\n}", None),
    "operators": ("namespace {\nbool operator==(A a, A b) { return true; }\n}",
                  "namespace {\nbool operator==(B a, B b) { return true; }\n}", None),
}


def problems_for(first, second, folders=(("src", "core", "db"), ("src", "core", "widgets"))):
    with tempfile.TemporaryDirectory() as root:
        for text, parts in zip((first, second), folders):
            folder = pathlib.Path(root, *parts)
            folder.mkdir(parents=True, exist_ok=True)
            (folder / f"source_{len(list(folder.iterdir()))}.cpp").write_text(text + "\n")
        return check_unity_names.clashes(root)


class CheckUnityNamesTest(unittest.TestCase):
    def test_cases(self):
        for name, (first, second, clash) in CASES.items():
            with self.subTest(name):
                problems = problems_for(first, second)
                if clash is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn(f"`{clash}`", problems[0])

    def test_sources_of_other_targets_may_share_a_name(self):
        first, second, _ = CASES["constant"]
        for folders in [
            (("src", "features", "pos"), ("src", "features", "sales")),
            (("src", "core", "db"), ("src", "domain")),
            (("tests", "core", "db"), ("tests", "core", "sync")),
            (("bench",), ("bench",)),
        ]:
            with self.subTest(folders):
                if folders[0] == ("bench",):
                    with tempfile.TemporaryDirectory() as root:
                        bench = pathlib.Path(root, "bench")
                        bench.mkdir()
                        (bench / "a_bench.cpp").write_text(first)
                        (bench / "b_bench.cpp").write_text(second)
                        self.assertEqual(check_unity_names.clashes(root), [])
                else:
                    self.assertEqual(problems_for(first, second, folders), [])

    def test_a_name_that_an_included_header_declares_clashes(self):
        header = (
            "#pragma once\nnamespace corvanta {\ndouble typedAmount(const QString &text);\n"
            "namespace AppIcons {\ninline constexpr char16_t send = 1;\n}\n"
            "size_t qHash(const Key &key);\n}\n"
        )
        own = (
            "namespace corvanta {\nnamespace {\ndouble typedAmount(const QString &t) { return 0; }\n"
            "int send() { return 0; }\nsize_t qHash(const Other &o) { return 0; }\n}\n}"
        )
        with tempfile.TemporaryDirectory() as root:
            utils = pathlib.Path(root, "src", "core", "utils")
            utils.mkdir(parents=True)
            (utils / "amounts.h").write_text(header)
            screens = pathlib.Path(root, "src", "features", "pos")
            screens.mkdir(parents=True)
            (screens / "a.cpp").write_text('#include "core/utils/amounts.h"\n')
            (screens / "b.cpp").write_text(own)
            problems = check_unity_names.clashes(root)
            self.assertEqual(len(problems), 1, problems)
            self.assertIn("`typedAmount` is also declared in src/core/utils/amounts.h", problems[0])
            # Another target that includes nothing of it may keep the name.
            other = pathlib.Path(root, "src", "features", "sales")
            other.mkdir(parents=True)
            (other / "c.cpp").write_text(own)
            self.assertEqual(len(check_unity_names.clashes(root)), 1)

    def test_exit_code_follows_findings(self):
        with tempfile.TemporaryDirectory() as root:
            folder = pathlib.Path(root, "src", "core")
            folder.mkdir(parents=True)
            (folder / "a.cpp").write_text("namespace {\nint kOne;\n}\n")
            (folder / "b.cpp").write_text("namespace {\nint kTwo;\n}\n")
            self.assertEqual(check_unity_names.main(["check", root]), 0)
            (folder / "b.cpp").write_text("namespace {\nint kOne;\n}\n")
            self.assertEqual(check_unity_names.main(["check", root]), 1)


if __name__ == "__main__":
    unittest.main()
