#include "core/offline/catalog_pool.h"

#include "support/catalog_ids.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <random>

using namespace corvanta;
using corvanta::test::idsOf;

namespace {

// Random catalogues that are hard on an index: few letters (many shared pieces), mixed case,
// letters outside ASCII, repeated names and ids, products without or with an empty barcode.
class RandomShop
{
public:
    explicit RandomShop(unsigned seed)
        : _random(seed)
    {}

    QString text(int minLength, int maxLength)
    {
        static const QString letters = QStringLiteral("abAB c-1éÉকি");
        QString text;
        for (int i = pick(minLength, maxLength); i > 0; --i)
            text.append(letters.at(pick(0, int(letters.size()) - 1)));
        return text;
    }

    QList<Product> products(int count)
    {
        QList<Product> products;
        for (int i = 0; i < count; ++i) {
            Product product;
            product.id = QStringLiteral("p") + QString::number(pick(0, count));
            product.name = text(0, 8);
            product.sku = text(0, 4);
            if (const int kind = pick(0, 3); kind > 0)
                product.barcode = kind == 1 ? QString() : text(1, 6);
            if (pick(0, 1))
                product.category = text(1, 5);
            product.stock = pick(-2, 6);
            product.lowStockThreshold = pick(0, 4);
            product.isLooseGood = pick(0, 1);
            if (pick(0, 2) == 0)
                product.promoPrice = 1.5;
            products.append(product);
        }
        return products;
    }

    // Often a piece of a stored field, in either case, sometimes with blanks around it.
    QString searchText(const QList<Product> &products)
    {
        QString text;
        if (pick(0, 3) == 0 || products.isEmpty()) {
            text = this->text(0, 4);
        } else {
            const Product &product = products.at(pick(0, int(products.size()) - 1));
            const QString field = pick(0, 1) ? product.name : product.barcode.value_or(product.sku);
            const int from = pick(0, int(field.size()));
            text = field.mid(from, pick(0, 5));
            if (pick(0, 1))
                text = text.toUpper();
        }
        return pick(0, 4) == 0 ? QStringLiteral(" ") + text + QStringLiteral("\t") : text;
    }

    CatalogQuery query(const QList<Product> &products)
    {
        CatalogQuery query;
        query.search = searchText(products);
        query.stockStatus = StockStatusFilter(pick(0, 3));
        query.isLooseGood = pick(0, 3) == 0;
        query.hasPromo = pick(0, 3) == 0;
        query.page = pick(-1, 4);
        query.limit = pick(1, 7);
        return query;
    }

    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(_random); }

private:
    std::mt19937 _random;
};

std::optional<Product> firstWithId(const QList<Product> &products, const QString &id)
{
    for (const Product &product : products) {
        if (product.id == id)
            return product;
    }
    return std::nullopt;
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

} // namespace
