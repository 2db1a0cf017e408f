/*
 * Checks how JSON members become integers, doubles, flags, texts, instants and lists, and the
 * exact wording of the failure when they cannot. The tests build an object from literal text, call
 * a reader by key and compare; tables of cases put the key, text or message into the trace so that
 * a failing row can be found. The same absent key is often read two ways, because the plain
 * readers fail or fall back while the OrNull readers give nullopt. Dates are covered by two
 * parsers and a writer that must agree with each other, and the last test runs the same readers
 * through a page envelope.
 */
#include "domain/json_reader.h"
#include "domain/paginated.h"

#include "support/qt_printers.h"
#include "support/record_fixtures.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace std::chrono;

using namespace corvanta::test;

// Fractions are cut towards zero, not floored: "-3.7" gives -3, where flooring would give -4.
// Texts are trimmed and read as decimals before the cut, so "1e3" gives 1000 and ".5" gives 0.
TEST(JsonReader, IntegerTruncatesNumbersAndNumericTexts)
{
    const JsonObject json = object(R"({"a":7,"b":7.9,"c":-7.9,"d":" 7 ","e":" 7.9 ","f":"-3.7",
        "g":"1e3","h":"+4","i":".5"})");
    const struct
    {
        const char *key;
        qint64 want;
    } cases[] = {
        {"a", 7},  {"b", 7},    {"c", -7}, {"d", 7}, {"e", 7},
        {"f", -3}, {"g", 1000}, {"h", 4},  {"i", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(JsonReader::integer(json, c.key), c.want);
        // For a member that is present both forms must agree; they part when the key is absent, as
        // the two checks after the loop show.
        EXPECT_EQ(JsonReader::integerOrNull(json, c.key), c.want);
    }
    EXPECT_EQ(JsonReader::integer(json, "missing", 5), 5);
    EXPECT_EQ(JsonReader::integerOrNull(json, "missing"), std::nullopt);
}

TEST(JsonReader, FailureMessagesNameKeyFoundAndWanted)
{
    // One member for each kind of value that a message has to name. A whole number is reported as
    // int and 12.5 as double, so the way a number is written decides the wording.
    const JsonObject json = object(R"({"lowStockThreshold":"abc","stock":true,"id":12,
        "price":12.5,"flagged":2,"when":"05/03/2024","items":[{},1],"tags":["a",3],"nan":"NaN",
        "inf":"Infinity","huge":1e300,"nul":null,"list":[1],"map":{}})");
    // A null member is reported as missing, not as a value of the wrong kind. For lists the
    // message joins the list's key with the kind of the element that failed: "items":[{},1] says
    // int because of the 1, while a value that is no list at all is named by its own kind, as Map
    // is for "map".
    const struct
    {
        // The lambdas capture json by reference and run later, in the loop, so json has to outlive
        // the table.
        std::function<void()> read;
        const char *want;
    } cases[] = {
        {[&] { JsonReader::integer(json, "lowStockThreshold"); },
         R"("lowStockThreshold" is String, want integer)"},
        {[&] { JsonReader::dbl(json, "stock"); }, R"("stock" is bool, want number)"},
        {[&] { JsonReader::dbl(json, "costPrice"); }, R"(missing "costPrice" (want number))"},
        {[&] { JsonReader::str(json, "id"); }, R"("id" is int, want String)"},
        {[&] { JsonReader::strOrNull(json, "price"); }, R"("price" is double, want String?)"},
        {[&] { JsonReader::str(json, "nul"); }, R"(missing "nul" (want String))"},
        {[&] { JsonReader::flag(json, "flagged"); }, R"("flagged" is int, want bool)"},
        {[&] { JsonReader::date(json, "when"); }, R"("when" is String, want ISO-8601)"},
        {[&] { JsonReader::date(json, "id"); }, R"("id" is int, want ISO-8601)"},
        {[&] { JsonReader::objects(json, "items"); }, R"("items" is int, want array of objects)"},
        {[&] { JsonReader::objects(json, "map"); }, R"("map" is Map, want array of objects)"},
        {[&] { JsonReader::stringsOrNull(json, "tags"); },
         R"("tags" is int, want array of strings)"},
        {[&] { JsonReader::objOrNull(json, "list"); }, R"("list" is List, want object)"},
        {[&] { JsonReader::text(json, "stock"); }, R"("stock" is bool, want String or number)"},
        // Non-finite numbers never become amounts.
        {[&] { JsonReader::dbl(json, "nan"); }, R"("nan" is String, want number)"},
        {[&] { JsonReader::dbl(json, "inf"); }, R"("inf" is String, want number)"},
        {[&] { JsonReader::integer(json, "huge"); }, R"("huge" is double, want integer)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(failureOf(c.read), QString::fromUtf8(c.want));
    }
}

TEST(JsonReader, ExceptionTextCarriesItsTypeName)
{
    const MalformedResponseException error(QStringLiteral("missing \"id\" (want String)"));
    EXPECT_STREQ(error.what(), "MalformedResponseException: missing \"id\" (want String)");
}

TEST(JsonReader, DoublesFlagsAndTexts)
{
    const JsonObject json = object(R"({"p":" 12.50 ","i":3,"t":true,"one":1,"zero":0,"oneF":1.0,
        "st":"true","sf":"false","yes":"yes","True":"True","n12":12,"n125":12.5,"n120":12.0,
        "s":"hello"})");
    EXPECT_EQ(JsonReader::dbl(json, "p"), 12.5);
    EXPECT_EQ(JsonReader::dbl(json, "i"), 3.0);
    EXPECT_EQ(JsonReader::dbl(json, "costPrice", 0.0), 0.0);
    EXPECT_EQ(JsonReader::dblOrNull(json, "costPrice"), std::nullopt);

    const struct
    {
        const char *key;
        // A flag may be a bool, the number 1 or 0 in either number form, or the lower-case words
        // "true" and "false".
        bool want;
    } flags[] = {
        {"t", true}, {"one", true}, {"zero", false}, {"oneF", true}, {"st", true}, {"sf", false},
    };
    for (const auto &c : flags) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(JsonReader::flag(json, c.key), c.want);
    }
    // "True" fails because the words are matched by case, and "i" fails because it holds 3, which
    // is neither 0 nor 1. Just the end of the message is compared, since the kind found is String
    // for two of them and int for the other.
    for (const char *bad : {"yes", "True", "i"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(failureOf([&] { JsonReader::flag(json, bad); }).endsWith(u"want bool"));
    }
    EXPECT_EQ(JsonReader::flag(json, "absent", false), false);

    // A number read as text keeps its kind visible: 12 gives "12" but 12.0 gives "12.0". An absent
    // key gives "0" unless the OrNull form is used.
    EXPECT_EQ(JsonReader::text(json, "n12"), u"12");
    EXPECT_EQ(JsonReader::text(json, "n125"), u"12.5");
    EXPECT_EQ(JsonReader::text(json, "n120"), u"12.0");
    EXPECT_EQ(JsonReader::text(json, "s"), u"hello");
    EXPECT_EQ(JsonReader::text(json, "absent"), u"0");
    EXPECT_EQ(JsonReader::textOrNull(json, "absent"), std::nullopt);
}

TEST(JsonReader, Dates)
{
    // A time without a zone counts as UTC, and an offset is subtracted to reach UTC: 10:20:30 at
    // +06:00 is 04:20:30, and 00:30 at +01 falls on the day before. An offset needs a time in
    // front of it, so a bare date followed by +06:00 is refused. Impossible values such as 30
    // February or second 60 are refused too, not rolled over into the next day or minute.
    const struct
    {
        const char *text;
        // The last argument of utc is in microseconds, so ".5" is 500000. Digits after the sixth
        // are dropped, not rounded: ".1234567" gives 123456. An empty optional means that the text
        // is refused.
        std::optional<Instant> want;
    } cases[] = {
        {"2024-03-05T10:20:30", utc(2024, 3, 5, 10, 20, 30)},
        {"2024-03-05 10:20:30.5-01", utc(2024, 3, 5, 11, 20, 30, 500000)},
        {"2024-03-05T10:20:30.000001z", utc(2024, 3, 5, 10, 20, 30, 1)},
        {"2024-03-05T10:20:30.", std::nullopt},
        {"2024-03-05T10:20:30+06:0", std::nullopt},
        {"2024-03-05T10:20:30Zx", std::nullopt},
        {"2024-03-05T10:20:60Z", std::nullopt},
        {"2023-02-29", std::nullopt},
        {"2024-02-29", utc(2024, 2, 29)},
        {"2024-03-05T10:20:30+06:00", utc(2024, 3, 5, 4, 20, 30)},
        {"2024-03-05T10:20:30-0130", utc(2024, 3, 5, 11, 50, 30)},
        {"2024-03-05T10:20:30 Z", utc(2024, 3, 5, 10, 20, 30)},
        {"2024-03-05", utc(2024, 3, 5)},
        {"20240305", utc(2024, 3, 5)},
        {"202403-05", utc(2024, 3, 5)},
        {"20240305T102030z", utc(2024, 3, 5, 10, 20, 30)},
        {"2024-03-05 10:20", utc(2024, 3, 5, 10, 20)},
        {"2024-03-05T10", utc(2024, 3, 5, 10)},
        {"2024-03-05T10:20:30.1234567Z", utc(2024, 3, 5, 10, 20, 30, 123456)},
        {"2024-03-05T10:20:30,5", utc(2024, 3, 5, 10, 20, 30, 500000)},
        {"2024-03-05T00:30:00+01", utc(2024, 3, 4, 23, 30)},
        {"+012024-01-01", utc(12024, 1, 1)},
        {"-0001-12-31", utc(-1, 12, 31)},
        {"05/03/2024", std::nullopt},
        {"2024-3-5", std::nullopt},
        {"2024-02-30", std::nullopt},
        {"2024-03-05+06:00", std::nullopt},
        {"2024-03-05T25:00", std::nullopt},
        {" 2024-03-05", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseIsoInstant(QString::fromUtf8(c.text)), c.want);
    }
    const Instant fallback = utc(2000, 1, 1);
    EXPECT_EQ(JsonReader::date(object("{}"), "at", fallback), fallback);
    // A null member counts as absent here as well, so it gives no date instead of a failure.
    EXPECT_EQ(JsonReader::dateOrNull(object(R"({"at":null})"), "at"), std::nullopt);
}

// The short way for UTF-8 texts reads only the backend's forms, and reads them as the full grammar.
TEST(JsonReader, CommonDatesReadAsTheFullGrammarReadsThem)
{
    for (const char *text : {"2024-03-05", "2024-03-05T10:20:30", "2024-03-05T10:20:30.123Z",
                             "2024-03-05 10:20:30.1234567z", "2024-03-05T10:20:30+06:00",
                             "2024-03-05T10:20:30.5-01", "1969-12-31T23:59:59.999999Z"}) {
        SCOPED_TRACE(text);
        // Without this check the comparison below would also pass if both parsers refused the
        // text, as two empty optionals are equal.
        EXPECT_TRUE(parseCommonIsoInstant(text).has_value());
        EXPECT_EQ(parseCommonIsoInstant(text), parseIsoInstant(QString::fromUtf8(text)));
    }
    // An empty result from the short way does not mean that the date is bad. "20240305" and
    // "2024-03-05T10:20" are valid in the full grammar, while "2024-02-30" is not, so a caller has
    // to try the full grammar before it reports a failure.
    for (const char *text : {"20240305", "2024-03-05T10:20", "2024-03-05T10:20:30 Z",
                             "2024-03-05T10:20:30+0600", "+012024-01-01", "2024-03-05\n",
                             "2024-02-30", "2024-03-05T10:20:30.Z", "\u0662024-03-05"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseCommonIsoInstant(text), std::nullopt);
    }
}

TEST(JsonReader, IsoStringsRoundTrip)
{
    // The fraction has three digits when whole milliseconds are enough and six otherwise: 123000
    // microseconds give ".123", 123456 give ".123456". For an instant before 1970 the fraction
    // still counts forward from its second, so one microsecond after 23:59:59 is ".000001".
    const struct
    {
        Instant at;
        const char *text;
    } cases[] = {
        {utc(2024, 3, 5, 10, 20, 30), "2024-03-05T10:20:30.000Z"},
        {utc(2024, 3, 5, 10, 20, 30, 123000), "2024-03-05T10:20:30.123Z"},
        {utc(2024, 3, 5, 10, 20, 30, 123456), "2024-03-05T10:20:30.123456Z"},
        {utc(1969, 12, 31, 23, 59, 59, 1), "1969-12-31T23:59:59.000001Z"},
        {utc(12024, 1, 1), "+012024-01-01T00:00:00.000Z"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isoUtcString(c.at), QString::fromUtf8(c.text));
        EXPECT_EQ(parseIsoInstant(isoUtcString(c.at)), c.at);
    }
}

TEST(JsonReader, ObjectListsAndStrings)
{
    const JsonObject json = object(R"({"empty":[],"two":[{"a":1},{"b":2}],"tags":["x","y"]})");
    EXPECT_TRUE(JsonReader::objects(json, "empty").isEmpty());
    EXPECT_EQ(JsonReader::objects(json, "two").size(), 2);
    // An absent list reads as an empty one; callers that must tell the two apart need the OrNull
    // form.
    EXPECT_TRUE(JsonReader::objects(json, "absent").isEmpty());
    EXPECT_EQ(JsonReader::objectsOrNull(json, "absent"), std::nullopt);
    EXPECT_EQ(JsonReader::stringsOrNull(json, "tags"), (QStringList{"x", "y"}));
    EXPECT_EQ(JsonReader::stringsOrNull(json, "absent"), std::nullopt);
}

TEST(Paginated, ReadsEnvelopeAndPassesRecordFailuresOut)
{
    // Reads the id strictly as a text, which lets the last check below provoke a failure inside a
    // record.
    const auto readId = [](const JsonObject &item) { return JsonReader::str(item, "id"); };

    // An envelope without members is a valid empty page, not a failure.
    const auto empty = Paginated<QString>::fromJson(object("{}"), readId);
    EXPECT_TRUE(empty.items.isEmpty());
    EXPECT_EQ(empty.total, 0);
    EXPECT_EQ(empty.totalPages, 0);
    EXPECT_EQ(empty.meta, std::nullopt);

    const auto page = Paginated<QString>::fromJson(
        object(R"({"data":[{"id":"a"},{"id":"b"}],"total":"12","page":2,"limit":2,
                   "totalPages":6,"meta":{"lowStock":3}})"),
        readId);
    EXPECT_EQ(page.items, (QList<QString>{"a", "b"}));
    EXPECT_EQ(page.total, 12);
    EXPECT_EQ(page.totalPages, 6);
    // Stops the test before the next check dereferences an empty meta.
    ASSERT_TRUE(page.meta.has_value());
    EXPECT_EQ(page.meta->value(QLatin1String("lowStock")).toInteger(), 3);

    // A bad record fails the whole page, and its message passes through unchanged: it names "id",
    // the key within the record, and not "data" or the record's position.
    EXPECT_EQ(failureOf([&] { Paginated<QString>::fromJson(object(R"({"page":"two"})"), readId); }),
              uR"("page" is String, want integer)");
    EXPECT_EQ(
        failureOf([&] { Paginated<QString>::fromJson(object(R"({"data":[{"id":1}]})"), readId); }),
        uR"("id" is int, want String)");
}
