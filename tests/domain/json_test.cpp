/*
 * Pins the JSON layer from bytes to values and back: which numbers stay integers, how keys and
 * texts survive decoding, and which bytes the writer produces. Several tests parse a text, write
 * the value and compare the bytes or parse them again, so a change in the parser or in the writer
 * alone shows up. Others cover the number texts shared with the writer, the list reader that
 * delivers records together with their stored texts, and the lenient conversion to double.
 */
#include "domain/as_double.h"
#include "domain/json.h"
#include "domain/json_list.h"
#include "domain/product_json.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvanta;

TEST(Json, KeepsIntegersApartFromDoublesAndKeyOrder)
{
    // The big number is 2^64-1, which does not fit a signed 64-bit integer and so becomes a
    // double. The nearest double is 2^64, and its shortest digits, 18446744073709552, are padded
    // with zeros and given ".0". The keys are written in the order they were read, not sorted.
    const JsonValue value =
        parseJson(R"({"z":12,"a":12.0,"m":[1,2.5,"x",true,null],"big":18446744073709551615})");
    const JsonObject json = value.toMap();
    EXPECT_TRUE(json.value(QLatin1String("z")).isInteger());
    EXPECT_TRUE(json.value(QLatin1String("a")).isDouble());
    EXPECT_TRUE(json.value(QLatin1String("big")).isDouble());
    EXPECT_EQ(toJsonBytes(value),
              R"({"z":12,"a":12.0,"m":[1,2.5,"x",true,null],"big":18446744073709552000.0})");
}

TEST(Json, ReadsAsciiAndOtherTextsAlikeAndLetTheLastDuplicateWin)
{
    const JsonObject json =
        parseJson(QByteArray(R"({"name":"dal","নাম":"ডাল","mixed":"café","a":1,"b":2,"a":3})"))
            .toMap();
    // The same member is looked up by a Latin-1 and by a UTF-16 key; both must find it, whichever
    // way the key is stored.
    EXPECT_EQ(json.value(QLatin1String("name")).toString(), QStringLiteral("dal"));
    EXPECT_EQ(json.value(QStringLiteral("name")).toString(), QStringLiteral("dal"));
    EXPECT_EQ(json.value(QString::fromUtf8("নাম")).toString(), QString::fromUtf8("ডাল"));
    EXPECT_EQ(json.value(QLatin1String("mixed")).toString(), QString::fromUtf8("café"));
    EXPECT_EQ(json.value(QLatin1String("a")).toInteger(), 3);
    // The repeated key keeps its first place but takes its last value: "a" is written before "b",
    // with 3.
    EXPECT_EQ(toJsonBytes(json),
              QByteArray(R"({"name":"dal","নাম":"ডাল","mixed":"café","a":3,"b":2})"));
}

TEST(Json, KeepsALeadingByteOrderMarkInsideTexts)
{
    // Qt's UTF-8 conversion drops a leading byte-order mark by default, which would turn the first
    // key below into a plain "id" and let it collide with the real one. The bytes EF BB BF are the
    // same mark in raw form, so both spellings must decode alike.
    const QString bom(QChar(0xFEFF));
    const struct
    {
        const char *name;
        QByteArray text;
        QString key;
        QString value;
    } cases[] = {
        {"escaped in a key", R"({"\uFEFFid":"a","id":"b"})", bom + "id", "a"},
        {"raw in a key", "{\"\xEF\xBB\xBFid\":\"a\",\"id\":\"b\"}", bom + "id", "a"},
        {"escaped in a value", R"({"id":"\ufeffx"})", "id", bom + "x"},
        {"raw in a value", "{\"id\":\"\xEF\xBB\xBFx\"}", "id", bom + "x"},
        {"alone", R"({"id":"\uFEFF"})", "id", bom},
        {"after a letter", R"({"id":"x\uFEFF"})", "id", "x" + bom},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const JsonObject json = parseJson(c.text).toMap();
        EXPECT_EQ(json.value(c.key).toString(), c.value);
        // Writing must keep the mark too, or a stored document would come back with another key or
        // value.
        EXPECT_EQ(parseJson(toJsonBytes(json)), JsonValue(json));
    }
    // The marked key and the plain one stay two keys.
    EXPECT_EQ(parseJson(R"({"\uFEFFid":"a","id":"b"})").toMap().size(), 2);
}

TEST(Json, ReadsIntegersBeyond64BitsAsDoubles)
{
    // Both signs are tried just past what 64 bits hold, then far beyond it, also with an exponent
    // and with blanks around the number, since the digits have to be found wherever they stand.
    const struct
    {
        const char *text;
        double want;
    } cases[] = {
        {"[18446744073709551616]", 18446744073709551616.0},
        {"[-9223372036854775809]", -9223372036854775809.0},
        {"[123456789012345678901234567890]", 123456789012345678901234567890.0},
        {"[-123456789012345678901234567890e0]", -123456789012345678901234567890.0},
        {"{\"a\" :\t123456789012345678901234567890 }", 123456789012345678901234567890.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const JsonValue value = parseJson(c.text);
        const JsonValue number = value.isArray() ? value.toArray().at(0) : value.toMap().value("a");
        EXPECT_TRUE(number.isDouble());
        EXPECT_EQ(number.toDouble(), c.want);
    }

    // The other values of the document keep their kinds, texts of digits their letters.
    const JsonObject json = parseJson(R"({"n":7,"x":1.0,"s":"99999999999999999999999","q":"a\"1)"
                                      R"(99999999999999999999999","big":99999999999999999999999,)"
                                      R"("m":-9223372036854775808,"u":18446744073709551615})")
                                .toMap();
    // The text "q" holds an escaped quote followed by a long run of digits. Code that took that
    // quote for the end of the text would treat the digits as a number and change them. The
    // smallest 64-bit integer stays an integer, while the value above the signed range is written
    // as a double.
    EXPECT_EQ(toJsonBytes(json),
              QByteArray(R"({"n":7,"x":1.0,"s":"99999999999999999999999","q":"a\"1)"
                         R"(99999999999999999999999","big":1e+23,"m":-9223372036854775808,)"
                         R"("u":18446744073709552000.0})"));

    // Widening mends nothing else: numbers no double holds and malformed ones are still refused.
    const QByteArray refused[] = {
        "[" + QByteArray(400, '9') + "]",    "[123456789012345678901234567890,1e400]",
        "[0123456789012345678901234567890]", "[123456789012345678901234567890.]",
        "[123456789012345678901234567890-]", "[-123456789012345678901234567890",
    };
    // These hold long runs of digits as well, but fail for another reason: 400 nines and 1e400
    // exceed the largest double, about 1.8e308, and the others have a leading zero, a point
    // without digits, a stray minus or no closing bracket.
    for (const QByteArray &text : refused) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_THROW(parseJson(text), JsonSyntaxError);
    }
}

TEST(Json, EscapesStringsAndRefusesNonFiniteNumbers)
{
    JsonObject json;
    json.insert(QStringLiteral("text"), QStringLiteral("a\"b\\c\nd\u0001é"));
    EXPECT_EQ(toJsonBytes(json), QByteArray(R"({"text":"a\"b\\c\nd\u0001)") + "\xc3\xa9\"}");
    EXPECT_EQ(parseJson(toJsonBytes(json)), JsonValue(json));
    // Escapes at both ends of a text, and side by side.
    EXPECT_EQ(toJsonBytes(JsonValue(QStringLiteral("\t\r\\\b\f"))), R"("\t\r\\\b\f")");

    // Inserting NaN succeeds; the writer is what refuses it, with another exception type than the
    // parser uses for bad text.
    json.insert(QStringLiteral("bad"), std::numeric_limits<double>::quiet_NaN());
    EXPECT_THROW(toJsonBytes(json), std::invalid_argument);
    EXPECT_THROW(parseJson("{\"a\":"), JsonSyntaxError);
    EXPECT_THROW(parseJson("{\"a\":NaN}"), JsonSyntaxError);
}

// A list's objects come with their texts, which a writer stores in their place: each must be what
// writing the decoded object gives, to the byte, however the answer spelled it.
TEST(Json, AListsObjectsComeWithTheTextsThatWritingThemGives)
{
    const QByteArray objects[] = {
        R"({"id":"p1","sellingPrice":12.5,"costPrice":12.0,"promoPrice":null,"isActive":true})",
        R"({"id":"p2","name":"Čaj ঘর Café 🍵","unit":"kg·m","stock":7,"isLooseGood":false})",
        R"({"id":"p3","name":"\u010caj \ud83c\udf75 caf\u00E9","\u00e9":"key"})",
        R"({"id":"p4","note":"a\"b\\c\/d\n\t\r\b\f\u0000\u001f\u007f end"})",
        R"({ "id" : "p5" , "u" : 18446744073709551615 , "n" : 123456789012345678901234567890 })",
        R"({"id":"p6","min":-9223372036854775808,"n":[1,-0,0.0,-0.0,1e21,1E-7,100e-2,2.50]})",
        "{\"id\":\"\xEF\xBB\xBFp7\",\"\\uFEFFid\":\"\\ufeff\"}",
        R"({"id":"p8","nested":{"a":[{"b":null},[],{}],"c":""},"e":{}})",
        R"({"id":"9007199254740993","ids":["18446744073709551616",9007199254740993]})",
    };
    QByteArray page = R"({"changed":[7,)";
    // The objects are placed between a 7 and an "x". The size check below shows that elements
    // which are not objects are skipped here, whereas JsonReader::objects fails on them.
    for (const QByteArray &object : objects)
        page += object + ",";
    page += R"("x"],"more":true})";
    const std::optional<JsonList<JsonObject>> list = objectListFromJsonText(page, "changed");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->records.size(), qsizetype(std::size(objects)));
    // The two lists run in parallel: the text at an index belongs to the record at the same index.
    ASSERT_EQ(list->texts.size(), list->records.size());
    for (qsizetype i = 0; i < list->records.size(); ++i) {
        SCOPED_TRACE(objects[i].toStdString());
        EXPECT_EQ(JsonValue(list->records.at(i)), parseJson(objects[i]));
        EXPECT_EQ(list->texts.at(i), toJsonBytes(list->records.at(i)));
    }

    // An object that repeats a key, at any depth, is decoded with one member: its text is left to
    // be written from what was decoded.
    const std::optional<JsonList<JsonObject>> repeated = objectListFromJsonText(
        R"({"changed":[{"id":"a","n":1,"n":2},{"id":"b","m":[{"x":1,"x":2}]},{"id":"c"}]})",
        "changed");
    ASSERT_TRUE(repeated);
    // An empty entry holds the place of each record without a usable text, so the third text still
    // lines up with the third record. The second row shows that a repeat inside a nested object
    // counts as well.
    EXPECT_EQ(repeated->texts, (QList<QByteArray>{{}, {}, R"({"id":"c"})"}));
}

// An empty text, also one without any storage behind it, is refused before the parser sees it.
TEST(Json, AnEmptyTextIsRefused)
{
    EXPECT_THROW(checkJson(QByteArrayView()), JsonSyntaxError);
    EXPECT_THROW(checkJson(QByteArrayView("")), JsonSyntaxError);
    EXPECT_THROW(parseJson(QByteArray()), JsonSyntaxError);
    // The readers that go straight from text to products fail in the same way, and the list reader
    // throws here instead of giving an empty result.
    EXPECT_THROW(productFromJsonText(QByteArrayView()), JsonSyntaxError);
    EXPECT_THROW(productListFromJsonText(QByteArrayView(), "data"), JsonSyntaxError);
}

TEST(Json, NumberTextIsShortestRoundTrip)
{
    // Plain digits are used up to 1e20 and down to 0.000001; 1e21 and 1e-7 switch to an exponent.
    // Whole values in plain layout end in ".0", so that they are read back as doubles and not as
    // integers. The digits are the fewest that give the same double again, which for
    // 0.30000000000000004 takes all seventeen.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {12.0, "12.0"},
        {12.5, "12.5"},
        {0.1, "0.1"},
        {-3.25, "-3.25"},
        {0.0, "0.0"},
        {1e21, "1e+21"},
        {1.5e21, "1.5e+21"},
        {1e20, "100000000000000000000.0"},
        {1e-7, "1e-7"},
        {0.000001, "0.000001"},
        {123456.789, "123456.789"},
        {0.30000000000000004, "0.30000000000000004"},
        // A long text right before a short one: the exponent is read within the short one.
        {1.2345678e-100, "1.2345678e-100"},
        {0.125, "0.125"},
        {-0.0, "-0.0"},
        // The longest texts of each layout.
        {-1.7976931348623157e308, "-1.7976931348623157e+308"},
        {-1.2345678901234567e-6, "-0.0000012345678901234567"},
        {-123456789012345680000.0, "-123456789012345680000.0"},
        {5e-324, "5e-324"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing texts also catches a lost sign: -0.0 and 0.0 are equal as doubles but differ
        // as "-0.0" and "0.0".
        EXPECT_EQ(numberText(c.value), QString::fromUtf8(c.text));
        // A value in a document is written the same.
        EXPECT_EQ(toJsonBytes(JsonArray{c.value}), "[" + QByteArray(c.text) + "]");
    }
}

TEST(Json, ParseDecimalAcceptsOnlyFiniteDecimalTexts)
{
    // This is wider than JSON's own number grammar, as "+4", "5." and ".5" pass, and blanks around
    // the number are trimmed. A blank inside it, hex digits and the words NaN and Infinity are
    // refused, and 1e400 gives no value instead of an infinite one.
    const struct
    {
        const char *text;
        std::optional<double> want;
    } cases[] = {
        {"12", 12},
        {" 12.50 ", 12.5},
        {"-3.7", -3.7},
        {"+4", 4},
        {"1e3", 1000},
        {"5.", 5},
        {".5", 0.5},
        {"1E-2", 0.01},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1e", std::nullopt},
        {"0x10", std::nullopt},
        {"NaN", std::nullopt},
        {"Infinity", std::nullopt},
        {"1e400", std::nullopt},
        {"1 2", std::nullopt},
        {"--1", std::nullopt},
        {".", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDecimal(QString::fromUtf8(c.text)), c.want);
    }
}

TEST(Json, AsDoubleIsLenient)
{
    // Values that are no number give 0.0 here without a failure, even true, which does not become
    // 1. JsonReader::dbl rejects a bool and the text "NaN", so the two cannot be swapped for each
    // other.
    EXPECT_EQ(asDouble(JsonValue()), 0.0);
    EXPECT_EQ(asDouble(JsonValue(JsonValue::Null)), 0.0);
    EXPECT_EQ(asDouble(JsonValue(7)), 7.0);
    EXPECT_EQ(asDouble(JsonValue(7.25)), 7.25);
    EXPECT_EQ(asDouble(JsonValue(QStringLiteral(" 12.5 "))), 12.5);
    EXPECT_EQ(asDouble(JsonValue(QStringLiteral("twelve"))), 0.0);
    EXPECT_EQ(asDouble(JsonValue(QStringLiteral("NaN"))), 0.0);
    EXPECT_EQ(asDouble(JsonValue(true)), 0.0);
}
