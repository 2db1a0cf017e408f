#!/usr/bin/env python3
"""The co_await rule check flags every way of making a temporary in the awaited call, and only those."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "rules"))
import check_co_await  # noqa: E402

FLAGGED = {
    "braced options": 'co_await api->post(path, {.body = body});',
    "named aggregate type": "co_await client->post(path, ApiRequestOptions{.body = JsonValue(body)});",
    "string macro": 'co_await api.get(QStringLiteral("/stores"));',
    "string literal": 'co_await report(write, "CachedProducts.upsert");',
    "nested call": "co_await setUp(api, pin, _password->text());",
    "arithmetic": "co_await db.prune(_clock.now() - kKeep);",
    "task as argument": "co_return co_await rangeOf(openCalendar(context, calendar));",
    "member of a result": "co_await qCoro(raw).waitForFinished();",
    "moved temporary": "co_await std::move(makeTask());",
    "lambda": "co_await download(request, [&](int) {});",
    "member returned": "co_return _pool;",
    "member through this": "co_return this->pool;",
    "member's field": "co_return *_cache.value;",
    "over lines": 'const ApiResponse r = co_await api->post(\n    QStringLiteral("/x"),\n    std::move(o));',
}

ACCEPTED = {
    "names": "const ApiResponse r = co_await _client->post(path, std::move(options));",
    "plain task": "co_await write;",
    "moved task": "co_await std::move(running);",
    "no arguments": "co_await drainPass();",
    "literals and words": "co_await sleepFor(300, true, nullptr, this, -1, 'x');",
    "pointers and members": "co_await qCoro(&outcome->_notifier, &SettleNotifier::settled);",
    "template callee": "co_await SharedOutcome<bool>::wait(outcome);",
    "inside a call": "answer->settle(co_await prompt(reason));",
    "in a condition": "if (co_await ask()) return;",
    "local returned": "co_return read;",
    "local's field": "co_return answer.data;",
    "member in a call": "co_return _pool ? _pool : CatalogPool::empty();",
    "comment": '// co_await api.get(QStringLiteral("/x"));',
    "string": 'const char *text = "co_await f(g());";',
}


def problems_in(snippet):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "sample.cpp"
        path.write_text("void f() {\n" + snippet + "\n}\n")
        return check_co_await.check_file(path)


class CheckCoAwaitTest(unittest.TestCase):
    def test_flags_every_temporary(self):
        for name, snippet in FLAGGED.items():
            with self.subTest(name):
                self.assertEqual(len(problems_in(snippet)), 1, snippet)

    def test_accepts_named_values(self):
        for name, snippet in ACCEPTED.items():
            with self.subTest(name):
                self.assertEqual(problems_in(snippet), [], snippet)

    def test_names_the_line(self):
        (problem,) = problems_in("int a;\n co_await f(g());")
        self.assertIn("sample.cpp:3:", problem)

    def test_exit_code_follows_findings(self):
        with tempfile.TemporaryDirectory() as folder:
            bad = pathlib.Path(folder) / "bad.cpp"
            bad.write_text('void f() { co_await g(QString()); }\n')
            self.assertEqual(check_co_await.main(["check", folder]), 1)
            bad.write_text("void f() { co_await g(name); }\n")
            self.assertEqual(check_co_await.main(["check", folder]), 0)


if __name__ == "__main__":
    unittest.main()
