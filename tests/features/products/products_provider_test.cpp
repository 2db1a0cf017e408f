/*
 * Checks the two ways a page of products is obtained: computed locally from a catalogue pool, and
 * loaded by the provider from a backend. The local page is held first to hand-worked numbers and
 * then to a deliberately simple reading of the same random lists. The provider runs without a
 * catalogue against a fake backend whose answers are swapped between steps, which shows how it
 * treats late answers and failed loads.
 */
#include "core/i18n/translator.h"
#include "core/offline/catalog_pool.h"
#include "core/shop/stock_rules.h"
#include "features/products/providers/products_provider.h"

#include "support/backend_fixture.h"
#include "support/catalog_products.h"
#include "support/random_shop.h"

#include <QSignalSpy>

#include <atomic>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::Fault;

// The price is fixed at 2, so an expected stock value is twice the sum of the stocks.
Product stocked(const char *id, const char *name, double stock, qint64 threshold = 5)
{
    Product product = catalogProduct(id, name);
    product.stock = stock;
    product.lowStockThreshold = threshold;
    product.sellingPrice = 2;
    return product;
}

// Keeps the order, so comparing ids checks sorting as well as content.
QStringList idsOf(const QList<Product> &products)
{
    QStringList ids;
    for (const Product &product : products)
        ids << product.id;
    return ids;
}

TEST(LocalProductPage, FiltersOnlyThePageAndCountsEveryMatch)
{
    QList<Product> products;
    // Ids run from ok100 to ok141, all of equal width, so they sort as text in numeric order.
    for (int i = 0; i < 42; ++i)
        products << stocked(QByteArray("ok" + QByteArray::number(100 + i)).constData(), "tea ok",
                            50);
    // The second sits exactly on its threshold of 5 and still counts as low. The third has a
    // threshold of its own, 0.5 against 1.
    products << stocked("low1", "tea low", 3) << stocked("low2", "tea low", 5)
             << stocked("low3", "tea low", 0.5, 1);
    products << stocked("zero", "tea zero", 0) << stocked("neg", "tea minus", -2);
    products << stocked("b", "Banana", 1) << stocked("a", "apple", 1);
    const CatalogPool pool(products);

    const LocalProductPage low = LocalProductPage::from(pool, QStringLiteral("tea"), 1, "low");
    EXPECT_EQ(idsOf(low.products), QStringList({"low1", "low2", "low3"}));
    EXPECT_EQ(low.totalPages, 1);
    // 42 + 3 + 2 products match "tea", although the status leaves three on the page. The value
    // covers the same 47: 2106.5 units at 2 each make 4213, with the negative stock subtracted.
    EXPECT_EQ(low.matches, 47);
    EXPECT_DOUBLE_EQ(low.stockValue, (42 * 50 + 3 + 5 + 0.5 + 0 - 2) * 2);

    // Negative stock is out of stock: it is never missing from both "low" and "out".
    const LocalProductPage out = LocalProductPage::from(pool, QStringLiteral("tea"), 1, "out");
    EXPECT_EQ(idsOf(out.products), QStringList({"neg", "zero"}));

    // 42 matches at 20 a page make three pages, so page 4 is held to page 3, which has the last
    // two.
    const LocalProductPage past = LocalProductPage::from(pool, QStringLiteral("tea ok"), 4, "all");
    EXPECT_EQ(past.totalPages, 3);
    EXPECT_EQ(idsOf(past.products), QStringList({"ok140", "ok141"}));

    const LocalProductPage sorted = LocalProductPage::from(pool, QStringLiteral("a"), 1, "all");
    EXPECT_EQ(sorted.products.first().id, QStringLiteral("b")) << "code-unit order: B before a";
}

// The page read the plain way from the products in name, then id order: every match counted and
// valued, the status kept, the page held to the pages there are.
LocalProductPage plainPage(const QList<Product> &sorted, const QString &search, int page,
                           const QString &status)
{
    // The list must already be in name, then id order, since nothing is sorted here. The search
    // text is normalised here too, so callers pass it raw.
    const QString text = searchKey(search);
    LocalProductPage expected;
    QList<Product> kept;
    for (const Product &product : sorted) {
        if (!matchesSearch(product, text))
            continue;
        // Counted and valued before the status is looked at, so both totals ignore the filter.
        ++expected.matches;
        expected.stockValue += product.stock * product.sellingPrice;
        const StockStatus stock = stockStatusOf(product);
        // A status other than "low" or "out", such as "alerts", keeps every match just as "all"
        // does.
        if ((status != "low" && status != "out") ||
            (status == "low" && stock == StockStatus::low) ||
            (status == "out" && stock == StockStatus::out))
            kept.append(product);
    }
    const qint64 size = LocalProductPage::kPageSize;
    // Rounds up: 42 kept gives 61 / 20 = 3. An empty result still has one page.
    expected.totalPages = std::max<qint64>(1, (kept.size() + size - 1) / size);
    // Page -1 becomes 1, and page 12 of 3 becomes 3, whose slice starts at index 40.
    const qint64 shown = std::min<qint64>(std::max(page, 1), expected.totalPages);
    expected.products = kept.mid((shown - 1) * size, size);
    return expected;
}

TEST(LocalProductPage, AnswersLikeThePlainReadingOfTheList)
{
    const QString statuses[] = {"all", "low", "out", "alerts"};
    // Seeds are fixed, so a failing round can be repeated from the values in its trace.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        RandomShop shop(seed);
        QList<Product> products = shop.products(shop.pick(0, 400));
        for (Product &product : products)
            product.sellingPrice = shop.pick(0, 4000) * 0.01;
        // Built before the sort below, so the pool has to find the order by itself.
        const CatalogPool pool(products);
        std::stable_sort(products.begin(), products.end(), byNameThenId);
        for (int round = 0; round < 30; ++round) {
            const QString search = shop.searchText(products);
            const int page = shop.pick(-1, 12);
            const QString &status = statuses[shop.pick(0, 3)];
            SCOPED_TRACE(QString("seed %1, search \"%2\", page %3, %4")
                             .arg(seed)
                             .arg(search)
                             .arg(page)
                             .arg(status)
                             .toStdString());
            const LocalProductPage expected = plainPage(products, search, page, status);
            const LocalProductPage local =
                LocalProductPage::from(pool, searchKey(search), page, status);
            ASSERT_EQ(idsOf(local.products), idsOf(expected.products));
            ASSERT_EQ(local.totalPages, expected.totalPages);
            ASSERT_EQ(local.matches, expected.matches);
            // Summed in the same order: equal to the last bit.
            ASSERT_EQ(local.stockValue, expected.stockValue);
        }
    }
}

class ProductsProviderTest : public ::testing::Test, public BackendFixture
{
protected:
    ProductsProviderTest()
        : BackendFixture({.token = QStringLiteral("token-1"), .timeouts = {}})
    {}

    // The meta totals deliberately disagree with the list: one product gives a "total" of 1 but a
    // totalCount of 57, so a test can tell which of them the provider reads.
    static QByteArray page(const QList<Product> &products, int totalPages = 1)
    {
        JsonArray data;
        for (const Product &product : products)
            data.append(product.toJson());
        JsonObject answer;
        answer.insert(QStringLiteral("data"), data);
        answer.insert(QStringLiteral("total"), qint64(products.size()));
        answer.insert(QStringLiteral("totalPages"), qint64(totalPages));
        JsonObject meta;
        meta.insert(QStringLiteral("totalCount"), 57);
        meta.insert(QStringLiteral("totalStockValue"), 1234.5);
        answer.insert(QStringLiteral("meta"), meta);
        return toJsonBytes(answer);
    }

    // A failed assertion here leaves only this helper, and the calling test goes on.
    void waitIdle(ProductsProvider &provider)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !provider.isLoading(); }, 5000));
    }

    Translator translator;
};

TEST_F(ProductsProviderTest, WithoutACatalogueEveryLoadAsksTheBackendAndOnlyTheNewestCounts)
{
    // Registered before the provider is built, because its constructor already starts a load.
    backend.on("GET", "/products", FakeResponse::json(page({stocked("p1", "Tea", 4)}, 3)));
    ProductsProvider provider(client, nullptr, translator, QStringLiteral("low"));
    EXPECT_TRUE(provider.isLoading());
    waitIdle(provider);
    EXPECT_EQ(idsOf(provider.products()), QStringList({"p1"}));
    EXPECT_EQ(provider.totalPages(), 3);
    EXPECT_EQ(provider.totalCount(), 57);
    EXPECT_DOUBLE_EQ(provider.totalStockValue(), 1234.5);
    EXPECT_EQ(backend.requestsTo("GET", "/products").last().rawQuery,
              "stockStatus=low&page=1&limit=20");

    // The first answer is slow; the second search's answer must win.
    std::atomic_bool slowAnswered = false;
    // The two blanks of the first search reach the backend untrimmed and identify its request. The
    // flag stays set once that request has been handled, and being atomic it can be polled even if
    // the handler runs on another thread.
    backend.on("GET", "/products", [&slowAnswered](const fake::RecordedRequest &request) {
        const bool slow = request.queryValue("search") == QStringLiteral("  ");
        slowAnswered = slowAnswered || slow;
        return FakeResponse::json(page({stocked(slow ? "slow" : "fast", "x", 1)}));
    });
    // Applies to one request only, so the first search is held back 300 ms while the second is
    // answered at once.
    backend.fault("GET", "/products", Fault::delayed(std::chrono::milliseconds(300)).once());
    provider.setSearch(QStringLiteral("  "));
    provider.setSearch(QStringLiteral("tea"));
    // The slow answer is in by the time a request sent after it is answered.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return slowAnswered.load() && !provider.isLoading(); }, 5000));
    sendMarkerRequest(client);
    EXPECT_EQ(idsOf(provider.products()), QStringList({"fast"}));
    EXPECT_EQ(provider.page(), 1);
}

TEST_F(ProductsProviderTest, AFailedReloadKeepsTheListAndAFailedFirstLoadShowsTheError)
{
    backend.on("GET", "/products", FakeResponse::error(500, "X", "down"));
    ProductsProvider provider(client, nullptr, translator, QStringLiteral("all"));
    waitIdle(provider);
    EXPECT_TRUE(provider.error().has_value());

    backend.on("GET", "/products", FakeResponse::json(page({stocked("p1", "Tea", 4)})));
    // Waits for the reload to finish, so the cleared error and the list of p1 are in place before
    // the backend fails again.
    QCoro::waitFor(provider.refresh());
    EXPECT_FALSE(provider.error().has_value());
    backend.on("GET", "/products", FakeResponse::error(500, "X", "down"));
    // This load fails with products already held, so p1 stays and no error is reported, unlike the
    // first load above.
    provider.setPage(2);
    waitIdle(provider);
    EXPECT_FALSE(provider.error().has_value());
    EXPECT_EQ(idsOf(provider.products()), QStringList({"p1"}));

    // The spy is attached after the earlier loads, so only signals from clearing the filter are
    // counted. Page and status are read without waiting, so they must be set before any answer
    // arrives.
    QSignalSpy changes(&provider, &ProductsProvider::changed);
    provider.clearStatusFilter();
    EXPECT_EQ(provider.page(), 1);
    EXPECT_EQ(provider.status(), QStringLiteral("all"));
    EXPECT_GE(changes.size(), 1) << "clearing the filter loads even when it was all already";
}

} // namespace
