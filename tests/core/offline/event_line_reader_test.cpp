#include "core/offline/event_line_reader.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

TEST(EventLineReader, GivesOutCompleteLinesOfText)
{
    const struct
    {
        const char *name;
        QList<QByteArray> pieces;
        QStringList lines;
        bool error;
    } cases[] = {
        {"line feeds", {"a\nb\n"}, {"a", "b"}, false},
        {"a line in two pieces", {"da", "ta: x\n"}, {"data: x"}, false},
        {"an unfinished line", {"data: x"}, {}, false},
        {"carriage returns, alone and before a line feed",
         {"a\r\rb\r\nc\n"},
         {"a", "", "b", "c"},
         false},
        {"a carriage return and its line feed in two pieces", {"a\r", "\nb\n"}, {"a", "b"}, false},
        {"blank lines", {"\n\n"}, {"", ""}, false},
        {"a character in two pieces", {"caf\xc3", "\xa9\n"}, {"caf\u00e9"}, false},
        {"bytes that are not UTF-8", {"ok\n", "bad \xff\n", "more\n"}, {"ok"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EventLineReader reader;
        QStringList lines;
        for (const QByteArray &piece : c.pieces)
            lines += reader.feed(piece);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(reader.hasError(), c.error);
    }
}

} // namespace
