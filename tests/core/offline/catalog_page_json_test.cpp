/*
 * Checks the readers that turn the JSON text of a catalogue page or a change feed page into
 * structs. For pages of the expected kinds a second reader here goes through the decoded JSON
 * model; outcome turns both results, or both failures, into text, and the two texts have to be
 * equal. Where the feed's reader refuses a page or cuts a long text, the cases spell out the whole
 * expected outcome instead. The last test stores one page in two fresh databases, with and without
 * the texts read beside its products, and compares the rows to the byte.
 */
#include "core/offline/catalog_page_json.h"
#include "domain/json_reader.h"

#include "support/json_read_cases.h"
#include "support/qt_printers.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// The readers as they were over the decoded JSON model, which the readers of the text must match.
qint64 wholeNumber(const JsonValue &value, qint64 fallback)
{
    // An integer is taken as it is, so that 9223372036854775807 does not pass through a double,
    // which cannot hold it exactly.
    if (value.isInteger())
        return value.toInteger();
    // A double loses its fraction towards zero: 2.9 gives 2 and -3.5 gives -3. Infinity and NaN
    // have no whole number to convert to, so they get the fallback, as do texts, null and flags.
    if (value.isDouble() && std::isfinite(value.toDouble()))
        return qint64(value.toDouble());
    return fallback;
}

// An empty body counts as null without going to the parser, so it takes the path of a body that is
// no object and ends in the default page.
JsonValue decoded(const QByteArray &text)
{
    return text.isEmpty() ? JsonValue(JsonValue::Null) : parseJson(text);
}

CatalogPage pageThroughJsonModel(const QByteArray &text)
{
    const JsonValue body = decoded(text);
    CatalogPage page;
    // Anything but an object leaves the page at its defaults, which the cases write as "page 0 1":
    // a total of 0 and one page.
    if (!body.isMap())
        return page;
    const JsonObject answer = body.toMap();
    for (const JsonValue &item : answer.value(QLatin1String("data")).toArray()) {
        // Elements that are no objects are skipped, whereas an object that is no valid product
        // fails the whole page from within Product::fromJson.
        if (item.isMap())
            page.items.append(Product::fromJson(item.toMap()));
    }
    page.total = wholeNumber(answer.value(QLatin1String("total")), 0);
    // The fallback is 1 here and 0 for the other counts, so an answer without totalPages still has
    // one page.
    page.totalPages = wholeNumber(answer.value(QLatin1String("totalPages")), 1);
    // A meta that is no object gives an empty one here, and its three counts then fall back to 0.
    const JsonObject meta = answer.value(QLatin1String("meta")).toMap();
    page.meta.totalCount = wholeNumber(meta.value(QLatin1String("totalCount")), 0);
    page.meta.lowStockCount = wholeNumber(meta.value(QLatin1String("lowStockCount")), 0);
    page.meta.outOfStockCount = wholeNumber(meta.value(QLatin1String("outOfStockCount")), 0);
    return page;
}

// For pages of the kinds that the feed promises.
DeltaPage deltaThroughJsonModel(const QByteArray &text)
{
    // A body of another kind becomes an empty object here and so an empty page, where
    // deltaPageFromJson refuses it. Such bodies therefore belong in the test of refusals, not in
    // the comparison with this reader.
    const JsonObject answer = decoded(text).toMap();
    DeltaPage page;
    for (const JsonValue &product : answer.value(QLatin1String("changed")).toArray()) {
        if (product.isMap())
            page.changed.append(product.toMap());
    }
    for (const JsonValue &id : answer.value(QLatin1String("deletedIds")).toArray()) {
        if (id.isString())
            page.deletedIds.append(id.toString());
    }
    const JsonValue cursor = answer.value(QLatin1String("cursor"));
    const JsonValue updatedAt = cursor.toMap().value(QLatin1String("updatedAt"));
    const JsonValue id = cursor.toMap().value(QLatin1String("id"));
    // Half a cursor is no cursor: both parts have to be texts. DeltaCursor takes the id first and
    // the time second; swapped, they would still compile, as both are strings.
    if (updatedAt.isString() && id.isString())
        page.cursor = DeltaCursor{id.toString(), updatedAt.toString()};
    page.hasMore = answer.value(QLatin1String("hasMore")).isTrue();
    return page;
}

// The five numbers stand in a fixed order, total, pages and then the three of meta, so {"total":5}
// becomes "page 5 1 0 0 0".
QByteArray written(const CatalogPage &page)
{
    QByteArray out = "page";
    for (const Product &product : page.items)
        out += ' ' + toJsonBytes(product.toJson());
    for (const qint64 number : {page.total, page.totalPages, page.meta.totalCount,
                                page.meta.lowStockCount, page.meta.outOfStockCount})
        out += ' ' + QByteArray::number(number);
    return out;
}

// Whether the texts read beside the changed products are theirs to the byte, one each, where there
// are any (the model reads none, and a product that repeats a key has none).
bool textsAreTheProducts(const DeltaPage &page)
{
    if (page.changedTexts.isEmpty())
        return true;
    // Texts pair with products by index, so one entry left out would put the later texts beside
    // the wrong products. A product without a text has an empty entry instead.
    if (page.changedTexts.size() != page.changed.size())
        return false;
    for (qsizetype i = 0; i < page.changed.size(); ++i) {
        const QByteArray &text = page.changedTexts.at(i);
        if (!text.isEmpty() && text != toJsonBytes(page.changed.at(i)))
            return false;
    }
    return true;
}

// Ids are joined by a bar and an absent cursor writes nothing, so an empty page reads "delta
// deleted  last", with two spaces where the ids would stand. A cursor with id p1 and time t1 adds
// "cursor p1@t1".
QByteArray written(const DeltaPage &page)
{
    QByteArray out = "delta";
    for (const JsonObject &product : page.changed)
        out += ' ' + toJsonBytes(product);
    // A mismatch goes into the outcome itself, so the tests that compare outcomes check the texts
    // too, without an assertion of their own.
    if (!textsAreTheProducts(page))
        out += " (texts that are not the products')";
    out += " deleted " + page.deletedIds.join(u'|').toUtf8();
    if (page.cursor)
        out += " cursor " + page.cursor->id.toUtf8() + '@' + page.cursor->updatedAt.toUtf8();
    out += page.hasMore ? " more" : " last";
    if (!page.shortened.isEmpty())
        out += " shortened: " + page.shortened.join(u'|').toUtf8();
    return out;
}

// Gives a successful read and a refused one as text alike, so that cases can expect "malformed" or
// "not JSON" just as they expect a page. The generic lambda lets the type of the page choose the
// overload of written.
template <typename Read>
QByteArray outcome(Read read)
{
    return readOutcome(read, [](const auto &page) { return written(page); });
}

} // namespace

TEST(CatalogPageFromJson, ReadsWhatTheJsonModelReads)
{
    const QByteArray p1 = productText("p1");
    const QByteArray p2 =
        productText("p2", R"("stock":12.0,"taxRate":12,"brand":"B","unit":"pcs")");
    const ReadCase cases[] = {
        {"a full page",
         R"({"data":[)" + p1 + "," + p2 +
             R"(],"total":40,"page":2,"limit":2,)"
             R"("totalPages":20,"meta":{"totalCount":41,"lowStockCount":3,)"
             R"("outOfStockCount":1}})",
         "page {"},
        {"elements that are no objects", R"({"data":[1,"p1",null,[],)" + p1 + R"(,true]})",
         "page {"},
        {"no data", R"({"total":5})", "page 5 1"},
        {"data that is no list", R"({"data":)" + p1 + "}", "page 0"},
        {"data given twice", R"({"data":[)" + p1 + R"(],"data":[)" + p2 + "]}", "page {"},
        {"data made null", R"({"data":[)" + p1 + R"(],"data":null})", "page 0"},
        {"an escaped key", R"({"\u0064ata":[)" + p1 + "]}", "page {"},
        {"whole doubles and fractions for numbers",
         R"({"total":12.0,"totalPages":2.9,"meta":{"totalCount":-3.5,"lowStockCount":1e3}})",
         "page 12 2 -3 1000"},
        {"numbers that are not", R"({"total":"12","totalPages":null,"meta":{"totalCount":true}})",
         "page 0 1"},
        {"meta that is no object", R"({"total":1,"meta":[1,2]})", "page 1 1 0"},
        {"largest 64-bit total", R"({"total":9223372036854775807})", "page 9223372036854775807"},
        {"prices and stock at the edges",
         "{\"data\":[" +
             productText("p3", R"("promoPrice":18446744073709551616123,)"
                               R"("stock":18446744073709551615,"lowStockThreshold":-7.9)") +
             "]}",
         "page {"},
        {"a threshold beyond 64 bits",
         "{\"data\":[" + productText("p4", R"("lowStockThreshold":123456789012345678901234)") +
             "]}",
         "malformed"},
        {"a number beyond doubles", "{\"data\":[" + productText("p5", R"("taxRate":1e400)") + "]}",
         "not JSON"},
        {"infinity as text", "{\"data\":[" + productText("p6", R"("taxRate":"Infinity")") + "]}",
         "malformed"},
        {"loose forms",
         "{\"data\":[" + productText("p7", R"("stock":" 12.50 ","isActive":1)") + "]}", "page {"},
        {"dates beyond the common form",
         "{\"data\":[" +
             productText("p8", R"("promoStartsAt":"20240305T102030z",)"
                               R"("promoEndsAt":"2024-03-05T10:20:30 Z")") +
             "]}",
         "page {"},
        {"a bad product after good ones",
         R"({"data":[)" + p1 + R"(,{"id":"p9","storeId":"s1"}],"total":2})", "malformed"},
        {"a list", "[" + p1 + "]", "page 0 1"},
        {"a text", R"("page")", "page 0 1"},
        {"null", "null", "page 0 1"},
        {"empty", "", "page 0 1"},
        {"cut off", R"({"data":[)" + p1, "not JSON"},
    };
    for (const ReadCase &test : cases) {
        SCOPED_TRACE(test.name);
        const QByteArray expected = outcome([&] { return pageThroughJsonModel(test.text); });
        // Checks the model's outcome before it serves as the measure; the expected text is only
        // its start. Without this, a case that failed in both readers alike would pass although it
        // was meant to yield a product.
        EXPECT_TRUE(expected.startsWith(test.expected)) << expected.constData();
        EXPECT_EQ(outcome([&] { return catalogPageFromJson(test.text); }), expected);
    }
}

TEST(DeltaPageFromJson, ReadsWhatTheJsonModelReads)
{
    // Doubles have to stay doubles: 12.0 is written back as 12.0 beside the integer 12, and -0.0
    // keeps its sign. A repeated "changed" leaves only the later list, and elements of the wrong
    // kind are skipped, as 7, "x" and null are in the second case.
    const ReadCase cases[] = {
        {"a full page",
         R"({"changed":[{"id":"p1","stock":12.0,"taxRate":12,"b":1,"a":[2.5,-0.0]}],)"
         R"("deletedIds":["p2","p3"],"cursor":{"updatedAt":"2024-03-02T09:30:00Z","id":"p1"},)"
         R"("hasMore":true})",
         R"(delta {"id":"p1","stock":12.0,"taxRate":12,"b":1,"a":[2.5,-0.0]} deleted p2|p3 cursor)"},
        {"big integers and nesting in changed",
         R"({"changed":[{"id":"p1","n":123456789012345678901234,"u":18446744073709551615,)"
         R"("m":{"z":null,"y":"\u00e9\uFEFF"}},7,"x",null]})",
         "delta {"},
        {"a changed product given twice", R"({"changed":[{"id":"p1","id":"p2"}]})", "delta {"},
        {"deleted ids that are not texts",
         R"({"deletedIds":[1,"p2",null,{"id":"p3"},["p4"],"p5"]})", "delta deleted p2|p5 last"},
        {"changed given twice", R"({"changed":[{"id":"a"}],"changed":[{"id":"b"}]})",
         R"(delta {"id":"b"})"},
        {"a cursor with keys reversed", R"({"cursor":{"id":"p1","updatedAt":"t1"}})",
         "delta deleted  cursor p1@t1"},
        {"a number beyond doubles", R"({"changed":[{"stock":-1e400}]})", "not JSON"},
        {"cut off", R"({"changed":[)", "not JSON"},
    };
    for (const ReadCase &test : cases) {
        SCOPED_TRACE(test.name);
        const QByteArray expected = outcome([&] { return deltaThroughJsonModel(test.text); });
        EXPECT_TRUE(expected.startsWith(test.expected)) << expected.constData();
        EXPECT_EQ(outcome([&] { return deltaPageFromJson(test.text); }), expected);
    }
}

// A page that is not what the feed promises must not pass for one without changes.
TEST(DeltaPageFromJson, RefusesWhatTheFeedDoesNotPromise)
{
    // One character more than the 1000 that an id may hold.
    const QByteArray longName(1001, 'n');
    // The expected texts are whole because there is no model to agree with: it would pass off a
    // list or a bare text as an empty page. A second "changed" of the wrong kind is refused even
    // after a good one. An id past its length refuses the page instead of being cut, since two ids
    // alike in their first 1000 characters would then become one.
    const struct
    {
        const char *name;
        QByteArray text;
        QByteArray expected;
    } cases[] = {
        {"no object: a list", R"([{"id":"p1"}])",
         "malformed: the change feed answered no JSON object"},
        {"no object: a text", R"("ok")", "malformed: the change feed answered no JSON object"},
        {"no object: null", "null", "malformed: the change feed answered no JSON object"},
        {"no object: empty", "", "malformed: the change feed answered no JSON object"},
        {"changed that is an object", R"({"changed":{"id":"p1"}})",
         R"(malformed: "changed" is Map, want List)"},
        {"changed as a text after a list", R"({"changed":[{"id":"a"}],"changed":"a"})",
         R"(malformed: "changed" is String, want List)"},
        {"deleted ids as a text", R"({"deletedIds":"p1"})",
         R"(malformed: "deletedIds" is String, want List)"},
        {"a cursor that is a list", R"({"cursor":["t1","p1"]})",
         R"(malformed: "cursor" is List, want object)"},
        {"a cursor without its id", R"({"cursor":{"updatedAt":"t1"},"hasMore":true})",
         R"(malformed: missing "id" (want String))"},
        {"a cursor with a number id", R"({"cursor":{"updatedAt":"t1","id":5}})",
         R"(malformed: "id" is int, want String)"},
        {"a cursor beyond its length",
         R"({"cursor":{"updatedAt":"t1","id":")" + longName + R"("}})",
         R"(malformed: the change feed's cursor "id" holds 1001 characters, more than 1000)"},
        {"more as a word", R"({"hasMore":"yes"})", R"(malformed: "hasMore" is String, want bool)"},
        {"more as a list", R"({"hasMore":[true]})", R"(malformed: "hasMore" is List, want bool)"},
        // What the reader of any record takes for a flag, and null for absent.
        {"more as the text true", R"({"hasMore":"true"})", "delta deleted  more"},
        {"more as 1", R"({"hasMore":1})", "delta deleted  more"},
        {"nulls", R"({"changed":null,"deletedIds":null,"cursor":null,"hasMore":null})",
         "delta deleted  last"},
        {"an id beyond its length",
         R"({"changed":[{"id":")" + longName + R"(","sellingPrice":2}]})",
         "malformed: the change feed's product id holds 1001 characters, more than 1000"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(outcome([&] { return deltaPageFromJson(test.text); }), test.expected);
    }
}

// A text beyond its length costs the product that text's end, never the product: its price and
// stock are what the till sells by. Lengths are counted in characters, and a text nested in a list
// or an object is bound as well as one of the product's own.
TEST(DeltaPageFromJson, KeepsAProductWithATextBeyondItsLengthCut)
{
    const QByteArray longName(1001, 'n');
    // What the cut leaves of longName: the first 1000 of its 1001 characters.
    const QByteArray cutName(1000, 'n');
    // The part before the filler is 20 characters long, so the whole address has 8192, the most it
    // may hold. One case adds a single i to go past that.
    const QByteArray longImage = "https://img.example/" + QByteArray(8192 - 20, 'i');
    // Each é takes two bytes in UTF-8, so this is 1001 characters in 2002 bytes, and left(2000) is
    // exactly 1000 letters. A limit counted in bytes would already cut after the 500th letter.
    const QByteArray wideName = QString(1001, QChar(0xE9)).toUtf8();
    // Each of these takes two UTF-16 units and four UTF-8 bytes. A thousand make a QString of size
    // 2000 and a text of 4000 bytes, yet they have to count as 1000 characters; a cut by units
    // could fall inside a pair.
    QString emoji;
    for (int i = 0; i < 1000; ++i)
        emoji += QStringLiteral("🍵");
    const QByteArray emojiName = emoji.toUtf8();
    const QByteArray emojiOneMore = (emoji + QStringLiteral("🍵")).toUtf8();
    // Two mebibytes, 2097152 characters. The notice has to give this full length, so counting goes
    // on past the thousandth character, where the kept text ends.
    const QByteArray nested(qsizetype(2) * 1024 * 1024, 'x');
    // A notice names the place of the cut by its path, with list indexes from zero: notes holds
    // the number 1 and then the long text, hence "meta.notes[1]". Several notices are joined by a
    // bar. A member whose own name is too long is dropped with its value rather than kept under a
    // cut name.
    const struct
    {
        const char *name;
        QByteArray text;
        QByteArray expected;
    } cases[] = {
        {"a name beyond its length, among others",
         R"({"changed":[{"id":"p1","name":")" + longName +
             R"(","sellingPrice":12.5,"stock":7},{"id":"p2","name":"Tea"}]})",
         R"(delta {"id":"p1","name":")" + cutName +
             R"(","sellingPrice":12.5,"stock":7} {"id":"p2","name":"Tea"} deleted  last )"
             R"(shortened: the change feed's product "p1" was kept with its "name" cut: it )"
             R"(holds 1001 characters, more than 1000)"},
        {"a name of two-byte letters within its length",
         R"({"changed":[{"id":"p1","name":")" + wideName.left(2000) + R"("}]})",
         R"(delta {"id":"p1","name":")" + wideName.left(2000) + R"("} deleted  last)"},
        {"a name of two-byte letters beyond its length",
         R"({"changed":[{"id":"p1","name":")" + wideName + R"("}]})",
         R"(delta {"id":"p1","name":")" + wideName.left(2000) +
             R"("} deleted  last shortened: the change feed's product "p1" was kept with its )"
             R"("name" cut: it holds 1001 characters, more than 1000)"},
        {"a thousand letters beyond the basic plane: a thousand characters",
         R"({"changed":[{"id":"p1","name":")" + emojiName + R"("}]})",
         R"(delta {"id":"p1","name":")" + emojiName + R"("} deleted  last)"},
        {"a thousand and one of them, cut between two letters, not inside one",
         R"({"changed":[{"id":"p1","name":")" + emojiOneMore + R"("}]})",
         R"(delta {"id":"p1","name":")" + emojiName +
             R"("} deleted  last shortened: the change feed's product "p1" was kept with its )"
             R"("name" cut: it holds 1001 characters, more than 1000)"},
        {"an image address at its length",
         R"({"changed":[{"id":"p1","imageUrl":")" + longImage + R"("}]})",
         R"(delta {"id":"p1","imageUrl":")" + longImage + R"("} deleted  last)"},
        {"an image address beyond its length",
         R"({"changed":[{"id":"p1","imageUrl":")" + longImage + R"(i"}]})",
         R"(delta {"id":"p1","imageUrl":")" + longImage +
             R"("} deleted  last shortened: the change feed's product "p1" was kept with its )"
             R"("imageUrl" cut: it holds 8193 characters, more than 8192)"},
        {"texts nested in an object and a list",
         R"({"changed":[{"id":"p1","stock":3,"meta":{"notes":[1,")" + nested + R"("]},"tags":[")" +
             longName + R"("]}]})",
         R"(delta {"id":"p1","stock":3,"meta":{"notes":[1,")" + QByteArray(1000, 'x') +
             R"("]},"tags":[")" + cutName +
             R"("]} deleted  last shortened: the change feed's product "p1" was kept with its )"
             R"("meta.notes[1]" cut: it holds 2097152 characters, more than 1000|the change )"
             R"(feed's product "p1" was kept with its "tags[0]" cut: it holds 1001 characters, )"
             R"(more than 1000)"},
        {"a member whose name is beyond its length",
         R"({"changed":[{"id":"p1",")" + longName + R"(":1,"stock":4}]})",
         R"(delta {"id":"p1","stock":4} deleted  last shortened: the change feed's product )"
         R"("p1" lost a member whose name holds 1001 characters, more than 1000)"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // The outcome covers the texts beside the products as well: one that still held the uncut
        // name would differ from its product and add a phrase that no case expects.
        EXPECT_EQ(outcome([&] { return deltaPageFromJson(test.text); }), test.expected);
    }
}

// A page's products are stored with the texts read from it: the catalogue must then hold, to the
// byte, what storing the decoded products holds, each reading back as the page's product.
TEST(DeltaPageFromJson, APageStoredWithItsTextsStoresWhatItsProductsWouldStore)
{
    // The page is spaced, escaped and numbered in ways that a writer need not repeat, such as
    // 12.50, 1E-7, \/ and a surrogate pair in escapes. It also has a stock past signed 64 bits and
    // a repeated n in p5. Copying the feed's bytes as they come would therefore not give what
    // toJsonBytes gives.
    const DeltaPage page = deltaPageFromJson(
        R"({"changed":[)"
        R"({ "id" : "p2", "name" : "Čaj ঘর Café 🍵", "sellingPrice" : 12.50, "costPrice" : 9.0,)"
        R"( "stock" : 7, "promoPrice" : null, "isActive" : true },)"
        R"({"id":"p9","name":"\u00e9t\u00e9 \"quoted\" \/ \ud83c\udf75","taxRate":5,"imageUrl":null},)"
        R"({"id":"18446744073709551616","stock":18446744073709551615,"n":-9223372036854775808},)"
        R"({"id":"p1","price":1e21,"small":1E-7,"nested":{"a":[1,2.5,null,-0.0]}},)"
        R"({"id":"p5","n":1,"n":2})"
        R"(],"deletedIds":["p3"],"cursor":{"id":"c1","updatedAt":"t1"}})");
    ASSERT_EQ(page.changed.size(), 5);
    ASSERT_EQ(page.changedTexts.size(), 5);
    // At least the first product must come with a text; with none, the two ways of storing
    // compared below would both start from the products alone.
    EXPECT_FALSE(page.changedTexts.first().isEmpty());
    const QString store = QStringLiteral("s1");
    const DeltaCursor start{QStringLiteral("c0"), QStringLiteral("t0")};
    // Builds a catalogue of p1 to p5 in a database of its own and applies the page to it, so that
    // both calls start from the same rows and the same cursor and differ only in the texts handed
    // over.
    const auto stored = [&](const QList<QByteArray> &texts) {
        TempDatabase file;
        QList<JsonObject> catalogue;
        for (const char *id : {"p1", "p2", "p3", "p4", "p5"})
            catalogue.append(JsonObject{{QStringLiteral("id"), QString::fromLatin1(id)}});
        await(file.db.saveProductCache(store, catalogue, start.id, start.updatedAt));
        EXPECT_TRUE(await(file.db.applyProductDelta(store, page.changed, page.deletedIds, start,
                                                    page.cursor, texts)));
        // The cast to BLOB makes the payloads compare by bytes. It would also hide a payload
        // stored as a blob, which is why typeof is read beside it.
        return file.raw(QStringLiteral("SELECT product_id, CAST(payload_json AS BLOB), "
                                       "typeof(payload_json) FROM product_cache_item "
                                       "ORDER BY seq"));
    };
    const QList<QVariantList> rows = stored(page.changedTexts);
    // With no texts given, the payloads can come only from the decoded products.
    EXPECT_EQ(rows, stored({}));

    // Products already stored keep their place, p3 is deleted, and the two new ones follow in the
    // order of the page: p9, then the id made of digits.
    const QStringList ids{"p1", "p2", "p4", "p5", "p9", "18446744073709551616"};
    ASSERT_EQ(rows.size(), ids.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(ids.at(i).toStdString());
        EXPECT_EQ(rows.at(i).at(0).toString(), ids.at(i));
        EXPECT_EQ(rows.at(i).at(2).toString(), QStringLiteral("text"));
        const auto given =
            std::find_if(page.changed.begin(), page.changed.end(), [&](const JsonObject &product) {
                return product.value(QLatin1String("id")) == ids.at(i);
            });
        // p4 is in the catalogue but not in the page, so nothing is found for it and its payload
        // is not compared here.
        if (given != page.changed.end()) {
            EXPECT_EQ(parseJson(rows.at(i).at(1).toByteArray()), JsonValue(*given));
        }
    }
}
