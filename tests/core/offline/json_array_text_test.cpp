/*
 * Runs a table of JSON texts through jsonArrayElements and compares the raw element texts, or the
 * lack of a result, with what each row expects.
 */
#include "core/offline/json_array_text.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

TEST(JsonArrayText, CutsAnArrayIntoTheTextsOfItsElements)
{
    // In the fourth row, commas and brackets inside strings or a nested array must not cut an
    // element, so three texts come out, without the spaces around them.
    const struct
    {
        const char *text;
        // nullopt means the whole text is refused, while an empty list means an array without
        // elements.
        std::optional<QList<QByteArray>> elements;
    } cases[] = {
        {"[]", QList<QByteArray>{}},
        {" [ ] \n", QList<QByteArray>{}},
        {"[1]", QList<QByteArray>{"1"}},
        {R"([ {"a":[1,2],"b":"x,]}"} , "q\"],[" ,null])",
         QList<QByteArray>{R"({"a":[1,2],"b":"x,]}"})", R"("q\"],[")", "null"}},
        {"[[1,2],{}]", QList<QByteArray>{"[1,2]", "{}"}},
        // Empty elements come out empty: decoding them fails.
        {"[1,,2]", QList<QByteArray>{"1", "", "2"}},
        {"[1,]", QList<QByteArray>{"1", ""}},
        {"{}", std::nullopt},
        {"[1,2", std::nullopt},
        {"[1]]", std::nullopt},
        {"[1] x", std::nullopt},
        {"[{]", std::nullopt},
        {R"(["open])", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto elements = jsonArrayElements(c.text);
        // A mismatch ends the test here, so *c.elements below is read only when it holds a list.
        ASSERT_EQ(bool(elements), bool(c.elements));
        if (elements) {
            QList<QByteArray> texts;
            for (const QByteArrayView element : *elements)
                texts.append(element.toByteArray());
            EXPECT_EQ(texts, *c.elements);
        }
    }
}

} // namespace
