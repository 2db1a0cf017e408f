/*
 * Holds the catalog's search, filters, paging, barcode lookup, smart suggestions and decoding to
 * answers written out by hand. Most tests ask the same question twice, of the functions that take
 * a plain product list and of a CatalogPool built from that list, and expect one answer from both,
 * so a rule changed on one side has to change on the other. The search match, the sort order and
 * the decoder are checked on their own. Each test builds its own products with the helpers below,
 * so tests share no state and can run in any order.
 */
#include "core/offline/catalog_pool.h"
#include "core/offline/catalog_query.h"

#include "support/catalog_ids.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;
using corvanta::test::idsOf;

namespace {

// Left at the defaults, stock 10 against threshold 5 is neither low nor out, so a test states
// stock only where it matters. The SKU is made from the id, which means a search for part of an id
// also finds the product through its SKU. The decoding test writes such a product to JSON and
// expects to read it back, so the fields set here must stay enough for that.
Product item(const char *id, const char *name, double stock = 10, qint64 threshold = 5)
{
    Product product;
    product.id = QString::fromUtf8(id);
    product.storeId = QStringLiteral("s1");
    product.name = QString::fromUtf8(name);
    product.sku = QStringLiteral("SKU-") + product.id;
    product.unit = QStringLiteral("pcs");
    product.stock = stock;
    product.lowStockThreshold = threshold;
    return product;
}

// Works on its own copy, so the product passed in keeps its state. An empty code still sets the
// barcode, which differs from the absent barcode that item() leaves.
Product withBarcode(Product product, const char *barcode)
{
    product.barcode = QString::fromUtf8(barcode);
    return product;
}

// A small shop: names in mixed case, one product below zero, loose goods and promotions.
QList<Product> shop()
{
    Product rice = withBarcode(item("p1", "Rice 5 kg", 40), "8901234567890");
    Product oil = withBarcode(item("p2", "soybean Oil", 3), "8901234567807");
    Product tea = withBarcode(item("p3", "Black Tea", 0), "ABC-777");
    Product lentils = item("p4", "Red Lentils", 55.5);
    lentils.isLooseGood = true;
    Product onions = item("p5", "Onions", -2);
    onions.isLooseGood = true;
    onions.promoPrice = 40;
    // Stock 5 equals the default threshold of 5, the edge that still counts as low.
    Product sugar = item("p6", "Sugar", 5);
    sugar.promoPrice = 90;
    // Stock 0 also reaches its threshold of 0, but out of stock takes precedence, so this one is
    // expected among the out and not among the low.
    Product zeroThreshold = item("p7", "Salt", 0, 0);
    return {rice, oil, tea, lentils, onions, sugar, zeroThreshold};
}

TEST(CatalogQuery, FiltersCountsSortsAndPages)
{
    struct Case
    {
        const char *name;
        CatalogQuery query;
        QStringList ids;
        qint64 total;
        // The total divided by the limit, rounded up and at least 1: 7 products make 3 pages at
        // limit 3 and 2 pages at limit 5, and an empty result still has 1.
        qint64 totalPages;
        // Counted after the search, loose and promotion filters but before the stock filter. The
        // "low" case lists 2 products and still reports 7, 2 and 3, while "promotions" narrows the
        // counts to 2, 1 and 1.
        CatalogMeta meta;
    };
    const Case cases[] = {
        // Capitals sort before small letters: code-unit order.
        {"everything", {}, {"p3", "p5", "p4", "p1", "p7", "p6", "p2"}, 7, 1, {7, 2, 3}},
        {"search by name, trimmed and in any case", {.search = "  OIL "}, {"p2"}, 1, 1, {1, 1, 0}},
        {"search by SKU", {.search = "sku-p4"}, {"p4"}, 1, 1, {1, 0, 0}},
        {"search by barcode", {.search = "abc-7"}, {"p3"}, 1, 1, {1, 0, 1}},
        {"a search that matches nothing", {.search = "bread"}, {}, 0, 1, {0, 0, 0}},
        {"loose goods", {.isLooseGood = true}, {"p5", "p4"}, 2, 1, {2, 0, 1}},
        {"promotions", {.hasPromo = true}, {"p5", "p6"}, 2, 1, {2, 1, 1}},
        // Stock -2 is out of stock: counted, filtered and alerted as out, never as low.
        {"low", {.stockStatus = StockStatusFilter::low}, {"p6", "p2"}, 2, 1, {7, 2, 3}},
        {"out", {.stockStatus = StockStatusFilter::out}, {"p3", "p5", "p7"}, 3, 1, {7, 2, 3}},
        {"alerts",
         {.stockStatus = StockStatusFilter::alerts},
         {"p3", "p5", "p7", "p6", "p2"},
         5,
         1,
         {7, 2, 3}},
        {"second page", {.page = 2, .limit = 3}, {"p1", "p7", "p6"}, 7, 3, {7, 2, 3}},
        {"a page past the end shows the last", {.page = 9, .limit = 3}, {"p2"}, 7, 3, {7, 2, 3}},
        {"a page below 1 shows the first",
         {.page = -1, .limit = 5},
         {"p3", "p5", "p4", "p1", "p7"},
         7,
         2,
         {7, 2, 3}},
        {"a limit of 0 shows one product", {.page = 2, .limit = 0}, {"p5"}, 7, 7, {7, 2, 3}},
        {"nothing left still has one page",
         {.search = "rice", .stockStatus = StockStatusFilter::out},
         {},
         0,
         1,
         {1, 0, 0}},
    };
    const QList<Product> pool = shop();
    const CatalogPool indexed(pool);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The list's answer comes first and the pool's second; the trace names only the case, so a
        // rule broken on both sides reports each failure twice.
        for (const CatalogPage &page : {queryCatalog(pool, c.query), indexed.query(c.query)}) {
            EXPECT_EQ(idsOf(page.items), c.ids);
            EXPECT_EQ(page.total, c.total);
            EXPECT_EQ(page.totalPages, c.totalPages);
            EXPECT_EQ(page.meta.totalCount, c.meta.totalCount);
            EXPECT_EQ(page.meta.lowStockCount, c.meta.lowStockCount);
            EXPECT_EQ(page.meta.outOfStockCount, c.meta.outOfStockCount);
        }
    }
}

// The product's fields are lower-cased here but the text is not: "basmati" matches and "BASMATI"
// does not, so callers have to lower-case the text first. Blanks count as they stand, which is why
// two of them in "rice  b" miss the name.
TEST(CatalogQuery, MatchesSearchLooksAtNameSkuAndBarcode)
{
    const Product rice = withBarcode(item("p1", "Rice BASMATI"), "AB12");
    const struct
    {
        const char *text;
        bool matches;
    } cases[] = {
        {"basmati", true}, {"ice b", true},    {"sku-p1", true},   {"ab12", true},
        {"b1", true},      {"BASMATI", false}, {"rice  b", false}, {"p2", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(matchesSearch(rice, QString::fromUtf8(c.text)), c.matches);
    }
    // Without a barcode only the name and SKU count.
    EXPECT_FALSE(matchesSearch(item("p2", "Tea"), QStringLiteral("ab12")));
}

TEST(CatalogQuery, ByNameThenIdComparesCodeUnitsThenIds)
{
    // The ids run against the names in the first and last cases, so an order that looked at ids
    // first would fail. "Apple" precedes "apple" because 'A' is the smaller code unit, and "Tea"
    // precedes "Teas" as its prefix. Equal products must give false both ways, as sorting requires
    // a strict order.
    const struct
    {
        Product a;
        Product b;
        bool less;
    } cases[] = {
        {item("2", "Apple"), item("1", "apple"), true},
        {item("1", "apple"), item("2", "Apple"), false},
        {item("1", "Tea"), item("2", "Tea"), true},
        {item("2", "Tea"), item("1", "Tea"), false},
        {item("1", "Tea"), item("1", "Tea"), false},
        {item("9", "Tea"), item("1", "Teas"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            QString("%1/%2 < %3/%4").arg(c.a.name, c.a.id, c.b.name, c.b.id).toStdString());
        EXPECT_EQ(byNameThenId(c.a, c.b), c.less);
    }
}

// Codes are compared as printed, blanks included, in any letter case; a scanner's burst is trimmed
// where it is read, not here.
TEST(CatalogQuery, FindByBarcodeIgnoresCaseButNotBlanks)
{
    // p1 and p2 hold the same code but for case, so the first stored one has to win. p0 has no
    // barcode and p3 an empty one, and an empty code must find neither.
    const QList<Product> pool = {
        item("p0", "No barcode"), withBarcode(item("p1", "First"), "AbC-1"),
        withBarcode(item("p2", "Second"), "abc-1"), withBarcode(item("p3", "Blank"), ""),
        withBarcode(item("p4", "Padded"), "77 X")};
    const CatalogPool indexed(pool);
    const struct
    {
        const char *code;
        const char *id;
    } cases[] = {
        {"abc-1", "p1"}, {"ABC-1", "p1"},  {" ABC-1\t", nullptr}, {"abc", nullptr},
        {"", nullptr},   {"   ", nullptr}, {"77 x", "p4"},        {"77x", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromUtf8(c.code);
        for (const auto &found : {findByBarcode(pool, code), indexed.byBarcode(code)}) {
            // A null id in the table becomes a null QString, which equals the empty one used when
            // nothing is found.
            EXPECT_EQ(found ? found->id : QString(), QString::fromUtf8(c.id));
        }
    }
}

TEST(CatalogQuery, RankSmartSuggestionsPutsTheLeastStockedAndTheCodesPrefixFirst)
{
    const QList<Product> pool = {
        withBarcode(item("full-a", "Apple", 50), "4006381333931"),
        withBarcode(item("low-b", "Banana", 3), "5012345678900"),
        withBarcode(item("out-c", "Cherry", 0), "5012999999999"),
        withBarcode(item("neg-d", "Date", -1), "7000000000000"),
        item("full-e", "Egg", 80),
        withBarcode(item("low-f", "Fig", 2), "4006999999999"),
    };
    // The prefix only regroups: for "4006123" the products starting with "4006" are Fig (low) and
    // Apple (the rest), so they lead in that bucket order, and the others follow in theirs.
    const CatalogPool indexed(pool);
    const struct
    {
        const char *code;
        QStringList ids;
    } cases[] = {
        // Buckets: out (0 and below), low, the rest; by name within each.
        {"12", {"out-c", "neg-d", "low-b", "low-f", "full-a", "full-e"}},
        {"", {"out-c", "neg-d", "low-b", "low-f", "full-a", "full-e"}},
        // Seven characters: its first four move the products sharing them to the front.
        {"4006123", {"low-f", "full-a", "out-c", "neg-d", "low-b", "full-e"}},
        // Three characters are enough.
        {"501", {"out-c", "low-b", "neg-d", "low-f", "full-a", "full-e"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(idsOf(rankSmartSuggestions(pool, code)), c.ids);
        EXPECT_EQ(idsOf(indexed.rankSmartSuggestions(code)), c.ids);
    }

    // Without a code the order is by bucket alone, so index 2 is the first low product, after
    // Cherry and Date.
    const SmartSuggestion suggestion = rankSmartSuggestions(pool, QString()).at(2);
    EXPECT_EQ(suggestion.name, QStringLiteral("Banana"));
    EXPECT_EQ(suggestion.barcode, QStringLiteral("5012345678900"));
    EXPECT_EQ(suggestion.stock, 3);
    EXPECT_EQ(suggestion.lowStockThreshold, 5.0);
}

TEST(CatalogQuery, SmartSuggestionsStopAtOneHundred)
{
    QList<Product> pool;
    for (int i = 0; i < 150; ++i) {
        // Every name is "Item", so order falls to the ids, compared as text. Starting at 1000
        // keeps them all four digits long, so that text order agrees with the numbers.
        Product product = item(QByteArray::number(1000 + i).constData(), "Item", i < 120 ? 20 : 0);
        if (i == 119)
            product.barcode = QStringLiteral("9990001");
        pool.append(product);
    }
    const CatalogPool indexed(pool);
    // The 30 out of stock come first; the product with the prefix is 120th and is left out.
    for (const auto &ranked : {rankSmartSuggestions(pool, QStringLiteral("9990")),
                               indexed.rankSmartSuggestions(QStringLiteral("9990"))}) {
        // The cut to 100 comes before the prefix is applied: the 30 out of stock, 1120 to 1149,
        // are followed by 1000 to 1069. Were the prefix applied first, 1119 would lead the list.
        // The size is asserted because first() needs a list that is not empty.
        ASSERT_EQ(ranked.size(), 100);
        EXPECT_EQ(ranked.first().id, QStringLiteral("1120"));
        EXPECT_FALSE(idsOf(ranked).contains(QStringLiteral("1119")));
    }
    // A search orders by name and id without regard to stock, so the hundred are 1000 to 1099 and
    // the products out of stock fall off the end.
    for (const auto &found : {searchSmartSuggestions(pool, QStringLiteral("item")),
                              indexed.searchSmartSuggestions(QStringLiteral("item"))}) {
        ASSERT_EQ(found.size(), 100);
        EXPECT_EQ(found.first().id, QStringLiteral("1000"));
        EXPECT_EQ(found.last().id, QStringLiteral("1099"));
    }
}

TEST(CatalogQuery, SearchSmartSuggestionsAlsoMatchesCategoryAndBrand)
{
    Product milk = item("p1", "Milk 1 l");
    milk.category = QStringLiteral("Dairy");
    Product cheese = item("p2", "Cheddar");
    cheese.brand = QStringLiteral("DAIRYLAND");
    Product bread = item("p3", "Bread");
    // Stored in neither name order nor id order, so the expected lists hold only if the results
    // are sorted by name: Bread, Cheddar, Milk.
    const QList<Product> pool = {bread, milk, cheese};
    const CatalogPool indexed(pool);
    const struct
    {
        const char *text;
        QStringList ids;
    } cases[] = {
        {" dairy ", {"p2", "p1"}},
        {"bread", {"p3"}},
        {"", {"p3", "p2", "p1"}},
        {"soap", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(idsOf(searchSmartSuggestions(pool, text)), c.ids);
        EXPECT_EQ(idsOf(indexed.searchSmartSuggestions(text)), c.ids);
    }
}

TEST(CatalogQuery, DecodeKeepsEveryReadableProduct)
{
    const QByteArray good = toJsonBytes(item("p1", "Tea").toJson());
    // A text that is no JSON list as a whole gives no products and no failure, even if one broken
    // element spoils it. Only within a readable list are elements judged one by one: the
    // incomplete product and the number 7 are dropped, and both copies of p1 stay, as repeated ids
    // are not merged.
    const struct
    {
        const char *name;
        QByteArray text;
        QStringList ids;
        bool failure;
    } cases[] = {
        {"a list", "[" + good + "]", {"p1"}, false},
        {"an object", good, {}, false},
        {"not JSON", "[{", {}, false},
        {"an empty text", "", {}, false},
        {"a list with a broken element", "[" + good + R"(,{"id":})" + "]", {}, false},
        {"a product without its unit among good ones",
         "[" + good + R"(,{"id":"p2","storeId":"s1","name":"x","sku":"x"},7,)" + good + "]",
         {"p1", "p1"},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedProducts decoded = decodeProducts(QString::fromUtf8(c.text));
        EXPECT_EQ(idsOf(decoded.products), c.ids);
        EXPECT_EQ(bool(decoded.firstFailure), c.failure);
    }
}

} // namespace
