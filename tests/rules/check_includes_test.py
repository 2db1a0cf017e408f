#!/usr/bin/env python3
"""The include check flags a screen or widget that includes an API service or the database, and a
path that climbs out of its folder; nothing else."""

import pathlib
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "rules"))
import check_includes  # noqa: E402

SCREEN = "src/features/sales/screens/sale_screen.cpp"
WIDGET = "src/features/pos/widgets/line_sheet.h"
PROVIDER = "src/features/sales/providers/sale_provider.cpp"

# Each case: where the source lies, the include it has, and whether the check flags it.
SCREEN_CASES = {
    "feature service in a screen": (SCREEN, '"features/sales/data/sales_api_service.h"', True),
    "core service in a widget": (WIDGET, '"core/services/book_figures_api.h"', True),
    "database in a screen": (SCREEN, '"core/db/app_database.h"', True),
    "database row in a widget": (WIDGET, '"core/db/outbox_data.h"', True),
    "spaced directive": (SCREEN, ' #  include "core/db/db_watch.h"', True),
    "service in a provider": (PROVIDER, '"core/services/sales_api_service.h"', False),
    "database in a provider": (PROVIDER, '"core/db/app_database.h"', False),
    "service in the core's widgets": (
        "src/core/widgets/card.cpp",
        '"core/services/sales_api_service.h"',
        False,
    ),
    "provider in a screen": (SCREEN, '"features/sales/providers/sale_provider.h"', False),
    "records and preferences in a screen": (SCREEN, '"core/services/report_records.h"', False),
    "the HTTP client in a screen": (SCREEN, '"core/network/api_client.h"', False),
    "a name that only ends alike": (SCREEN, '"core/utils/rapid_api_services.h"', False),
    "commented out": (SCREEN, '// #include "core/db/app_database.h"', False),
}

CLIMBING_CASES = {
    "parent folder in src": ("src/core/widgets/card.cpp", '"../theme/app_colors.h"', True),
    "parent folder in a test": ("tests/core/db/db_test.cpp", '"../../support/app_fixture.h"', True),
    "angle brackets": ("src/domain/json.cpp", "<../domain/json.h>", True),
    "named from src": ("src/core/widgets/card.cpp", '"core/theme/app_colors.h"', False),
    "same folder": ("src/core/widgets/card.cpp", '"card_parts.h"', False),
    "outside src and tests": ("tools/screenshot/main.cpp", '"../fake_backend/server.h"', False),
}


def directive(include):
    """The line for an included path, or the line as it stands where it is more than a path."""
    return include if "include" in include else f"#include {include}"


def problems_with(files, allowed=frozenset()):
    """The check's findings in a checkout holding `files` (path: text)."""
    with tempfile.TemporaryDirectory() as root:
        for relative, text in files.items():
            path = pathlib.Path(root, relative)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return check_includes.check(root, allowed)


def problems_for(relative, include):
    return problems_with({relative: f"#pragma once\n{directive(include)}\nint a;\n"})


def run_cases(test, cases):
    for name, (relative, include, flagged) in cases.items():
        with test.subTest(name):
            problems = problems_for(relative, include)
            test.assertEqual(len(problems), int(flagged), problems)
            if flagged:
                test.assertTrue(problems[0].startswith(f"{relative}:2: "), problems[0])


class ScreenIncludesTest(unittest.TestCase):
    def test_cases(self):
        run_cases(self, SCREEN_CASES)

    def test_allowed_file_passes_until_it_keeps_the_rule(self):
        loading = {SCREEN: '#include "core/db/app_database.h"\n'}
        self.assertEqual(problems_with(loading, frozenset({SCREEN})), [])
        drawn = {SCREEN: '#include "features/sales/providers/sale_provider.h"\n'}
        (stale,) = problems_with(drawn, frozenset({SCREEN}))
        self.assertIn("take it off", stale)
        (gone,) = problems_with({}, frozenset({SCREEN}))
        self.assertIn(SCREEN, gone)

    def test_allowed_file_may_not_climb(self):
        files = {SCREEN: '#include "core/db/app_database.h"\n#include "../widgets/row.h"\n'}
        (problem,) = problems_with(files, frozenset({SCREEN}))
        self.assertIn("climbs", problem)


class ClimbingIncludesTest(unittest.TestCase):
    def test_cases(self):
        run_cases(self, CLIMBING_CASES)

    @mock.patch.object(check_includes, "SCREENS_STILL_LOADING", frozenset())
    def test_exit_code_follows_findings(self):
        with tempfile.TemporaryDirectory() as root:
            source = pathlib.Path(root, "src", "domain", "json.cpp")
            source.parent.mkdir(parents=True)
            source.write_text('#include "../domain/json.h"\n')
            self.assertEqual(check_includes.main(["check", root]), 1)
            source.write_text('#include "domain/json.h"\n')
            self.assertEqual(check_includes.main(["check", root]), 0)


if __name__ == "__main__":
    unittest.main()
