/*
 * Feeds byte pieces to a line reader and checks the lines it gives out and the error it ends with.
 * A reader keeps its state between pieces, so lines, line ends and characters may be split
 * anywhere.
 */
#include "core/offline/event_line_reader.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

TEST(EventLineReader, GivesOutCompleteLinesOfText)
{
    using Error = EventLineReader::Error;
    constexpr qsizetype kMax = EventLineReader::kMaxLineLength;
    // A carriage return ends a line at once, as "b\r" shows, so a line feed opening the next piece
    // must be swallowed: "a\r", "\nb\n" gives a and b, with no blank line between. After an error
    // nothing more comes out, not even good lines such as "more" or "z". The two halves plus "a"
    // pass the limit only while kMax is even.
    const struct
    {
        const char *name;
        QList<QByteArray> pieces;
        QStringList lines;
        Error error;
    } cases[] = {
        {"line feeds", {"a\nb\n"}, {"a", "b"}, Error::none},
        {"a line in two pieces", {"da", "ta: x\n"}, {"data: x"}, Error::none},
        {"an unfinished line", {"data: x"}, {}, Error::none},
        {"carriage returns, alone and before a line feed",
         {"a\r\rb\r\nc\n"},
         {"a", "", "b", "c"},
         Error::none},
        {"a carriage return and its line feed in two pieces",
         {"a\r", "\nb\n"},
         {"a", "b"},
         Error::none},
        {"blank lines", {"\n\n"}, {"", ""}, Error::none},
        {"a character in two pieces", {"caf\xc3", "\xa9\n"}, {"caf\u00e9"}, Error::none},
        {"bytes that are not UTF-8", {"ok\n", "bad \xff\n", "more\n"}, {"ok"}, Error::notUtf8},
        {"lines as long as the limit",
         {QByteArray(kMax, 'a') + "\n", QByteArray(kMax - 1, 'b'), "b\r"},
         {QString(kMax, 'a'), QString(kMax, 'b')},
         Error::none},
        {"a line past the limit in one piece", {QByteArray(kMax + 1, 'a')}, {}, Error::lineTooLong},
        {"a line past the limit in many pieces, and what follows",
         {"x\n", QByteArray(kMax / 2, 'a'), QByteArray(kMax / 2, 'a'), "a\ny\n", "z\n"},
         {"x"},
         Error::lineTooLong},
        {"the limit counts letters, not bytes",
         {QByteArray("\xc3\xa9").repeated(kMax) + "\n"},
         {QString(kMax, QChar(0xe9))},
         Error::none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EventLineReader reader;
        QStringList lines;
        for (const QByteArray &piece : c.pieces)
            lines += reader.feed(piece);
        // Compared inside EXPECT_TRUE so that a failure prints a count instead of lines as long as
        // the limit.
        EXPECT_TRUE(lines == c.lines) << lines.size() << " lines";
        EXPECT_EQ(reader.error(), c.error);
        EXPECT_EQ(reader.hasError(), c.error != Error::none);
    }
}

} // namespace
