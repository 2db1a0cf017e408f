#include "core/offline/catalog_pool.h"

#include "support/catalog_ids.h"
#include "support/qt_printers.h"
#include "support/random_shop.h"

#include <gtest/gtest.h>

using namespace corvanta;
using corvanta::test::idsOf;
using corvanta::test::RandomShop;

namespace {

std::optional<Product> firstWithId(const QList<Product> &products, const QString &id)
{
    for (const Product &product : products) {
        if (product.id == id)
            return product;
    }
    return std::nullopt;
}

// The till's search as its rule reads: the lower-case name or SKU holds the lower-cased text, or
// the barcode as stored does, in stored order.
QList<Product> tillMatches(const QList<Product> &products, const QString &search, bool looseOnly)
{
    const QString text = search.toLower();
    QList<Product> matches;
    for (const Product &product : products) {
        if (text.isEmpty() || (looseOnly && !product.isLooseGood))
            continue;
        if (product.name.toLower().contains(text) || product.sku.toLower().contains(text) ||
            product.barcode.value_or(QString()).contains(text))
            matches.append(product);
    }
    return matches;
}

// Small shops, and a few large enough that the pool is sorted, built and indexed in parts on
// several threads.
TEST(CatalogPool, AnswersLikeTheListQueries)
{
    for (unsigned seed = 1; seed <= 43; ++seed) {
        RandomShop shop(seed);
        const QList<Product> products = shop.products(seed > 40 ? 9000 : shop.pick(0, 60));
        const CatalogPool pool(products);
        for (int round = 0; round < 40; ++round) {
            const CatalogQuery query = shop.query(products);
            SCOPED_TRACE(
                QString("seed %1, search \"%2\"").arg(seed).arg(query.search).toStdString());

            const CatalogPage expected = queryCatalog(products, query);
            const CatalogPage page = pool.query(query);
            ASSERT_EQ(idsOf(page.items), idsOf(expected.items));
            ASSERT_EQ(page.total, expected.total);
            ASSERT_EQ(page.totalPages, expected.totalPages);
            ASSERT_EQ(page.meta.totalCount, expected.meta.totalCount);
            ASSERT_EQ(page.meta.lowStockCount, expected.meta.lowStockCount);
            ASSERT_EQ(page.meta.outOfStockCount, expected.meta.outOfStockCount);

            // The till's list, and its first page, which comes before the rest.
            const QList<qsizetype> positions =
                pool.matchingPositions(query.search, query.isLooseGood);
            QList<Product> atPositions;
            for (const qsizetype position : positions)
                atPositions.append(pool.products().at(position));
            ASSERT_EQ(idsOf(atPositions),
                      idsOf(tillMatches(products, query.search, query.isLooseGood)));
            const qsizetype count = shop.pick(1, 120);
            const CatalogPool::FirstPage first =
                pool.firstMatches(query.search, query.isLooseGood, count);
            ASSERT_LE(first.positions.size(), count);
            ASSERT_EQ(first.positions, positions.first(first.positions.size()));
            if (first.complete) {
                ASSERT_EQ(first.positions, positions);
            }
            if (query.search.toLower().size() == 1 && count <= FirstMatches::kPage) {
                ASSERT_EQ(first.positions.size(), std::min(count, positions.size()));
                ASSERT_EQ(first.complete, count >= positions.size());
            }

            const QList<Product> firstSix =
                queryCatalog(products, {.search = query.search, .limit = kSearchResults}).items;
            ASSERT_EQ(idsOf(pool.search(query.search)), idsOf(firstSix));
            ASSERT_EQ(idsOf(pool.searchSmartSuggestions(query.search)),
                      idsOf(searchSmartSuggestions(products, query.search)));
            ASSERT_EQ(idsOf(pool.rankSmartSuggestions(query.search)),
                      idsOf(rankSmartSuggestions(products, query.search)));

            const auto byBarcode = pool.byBarcode(query.search);
            const auto expectedByBarcode = findByBarcode(products, query.search);
            ASSERT_EQ(bool(byBarcode), bool(expectedByBarcode));
            if (byBarcode) {
                ASSERT_EQ(byBarcode->id, expectedByBarcode->id);
                ASSERT_EQ(byBarcode->name, expectedByBarcode->name);
            }

            ASSERT_EQ(pool.looseCount(), queryCatalog(products, {.isLooseGood = true}).total);

            const QString id = QStringLiteral("p") + QString::number(shop.pick(0, 60));
            const auto byId = pool.byId(id);
            const auto expectedById = firstWithId(products, id);
            ASSERT_EQ(bool(byId), bool(expectedById));
            if (byId) {
                ASSERT_EQ(byId->name, expectedById->name);
            }
        }
    }
}

// A first page is read from the first holders of one of the text's characters: when few of them
// match, it is short and says that more may follow; what it lists is where the whole answer starts,
// in stored order, whatever the names.
TEST(CatalogPool, AShortFirstPageIsWhereTheWholeAnswerStarts)
{
    QList<Product> products;
    for (int i = 0; i < 40'000; ++i) {
        Product product;
        product.id = QStringLiteral("p%1").arg(i);
        product.name = i % 97 == 3 ? QStringLiteral("tea %1").arg(40'000 - i)
                                   : QStringLiteral("ta en %1").arg(i);
        product.isLooseGood = i % 3 == 0;
        products.append(product);
    }
    const CatalogPool pool(products);
    for (const bool looseOnly : {false, true}) {
        SCOPED_TRACE(looseOnly);
        const QList<qsizetype> all = pool.matchingPositions(QStringLiteral("Te"), looseOnly);
        ASSERT_EQ(all.size(), looseOnly ? 138 : 413);
        const CatalogPool::FirstPage first =
            pool.firstMatches(QStringLiteral("Te"), looseOnly, 100);
        EXPECT_FALSE(first.complete);
        EXPECT_FALSE(first.positions.isEmpty());
        EXPECT_LT(first.positions.size(), all.size());
        EXPECT_EQ(first.positions, all.first(first.positions.size()));
        EXPECT_EQ(pool.products().at(all.first()).id, QStringLiteral("p3"));
    }
}

// A piece that spans the end of one field and the start of the next is in no field.
TEST(CatalogPool, TextAcrossTwoFieldsDoesNotMatch)
{
    Product product;
    product.id = QStringLiteral("p1");
    product.name = QStringLiteral("tea");
    product.sku = QStringLiteral("bag");
    product.barcode = QStringLiteral("xyz");
    const CatalogPool pool({product});
    const struct
    {
        const char *text;
        bool found;
    } cases[] = {{"ab", false}, {"eab", false}, {"teabag", false}, {"gx", false},
                 {"ea", true},  {"bag", true},  {"xyz", true},     {"y", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pool.search(QString::fromUtf8(c.text)).size(), c.found ? 1 : 0);
    }
}

// A text of four characters or more is looked up by its pieces of three, which a product may hold
// apart, in one field or two: only the whole text within one field matches.
TEST(CatalogPool, PiecesHeldApartDoNotMatch)
{
    Product product;
    product.id = QStringLiteral("p1");
    product.name = QStringLiteral("abcxbcd");
    product.sku = QStringLiteral("cdeq");
    const CatalogPool pool({product});
    const struct
    {
        const char *text;
        bool found;
    } cases[] = {{"abcd", false}, {"bcde", false}, {"abcxbcde", false},
                 {"xbcd", true},  {"bcd", true},   {"cdeq", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(pool.search(text).size(), c.found ? 1 : 0);
        EXPECT_EQ(pool.query({.search = text}).total, c.found ? 1 : 0);
    }
}

} // namespace
