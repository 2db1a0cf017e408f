/*
 * Drives a ProductProvider, the product grid of a till, against a fake backend and a stored
 * catalogue, and checks what it shows, requests and stores. A test first lays down the stored
 * products and the backend's answers or faults, then creates the provider, which reads them while
 * opening. Afterwards it may change the search, the stock or the store and compare the ids shown,
 * in order, with those expected. Some results arrive later through the event loop, so the tests
 * wait for a state or a recorded request, and use a marker request to show that nothing else was
 * sent or is still on its way.
 */
#include "core/i18n/translator.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/utils/product_scores.h"

#include "support/catalog_fixture.h"
#include "support/error_log_capture.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

using fake::FakeResponse;
using fake::Fault;

// Builds one page of the change feed. hasMore is false, so one request completes a sync; the test
// that counts two requests for two syncs relies on that.
QByteArray syncPage(const QList<JsonObject> &changed, const QStringList &deleted = {})
{
    JsonArray products;
    for (const JsonObject &product : changed)
        products.append(product);
    JsonObject page{{"changed", products},
                    {"deletedIds", JsonArray::fromStringList(deleted)},
                    {"cursor", JsonObject{{"updatedAt", "2026-03-01T10:00:00Z"}, {"id", "c"}}},
                    {"hasMore", false}};
    return toJsonBytes(page);
}

class ProductProviderTest : public CatalogTest
{
protected:
    // Each test starts with a feed that has no changes; a test that wants some calls answerSync()
    // again, which replaces this answer.
    ProductProviderTest() { answerSync({}); }

    // A stored catalogue that the backend's feed has nothing new for.
    void storeCurrent(const QList<JsonObject> &products,
                      const QString &storeId = QStringLiteral("s1"))
    {
        // The cursor is the one syncPage() hands out, so the store and the feed agree on how far
        // the till has read.
        storeProducts(products, DeltaCursor{"c", "2026-03-01T10:00:00Z"}, storeId);
    }

    void answerSync(const QList<JsonObject> &changed)
    {
        backend.on("GET", "/products/sync", FakeResponse::json(syncPage(changed)));
    }

    // A till opening now; waits until its first sync is over.
    ProductProvider &open()
    {
        provider = std::make_unique<ProductProvider>(catalog, &file.db, client, preferences,
                                                     file.clock, translator);
        await(provider->fetchProducts());
        return *provider;
    }

    QStringList shown() const { return idsOf(provider->products().toList()); }

    Translator translator;
    // Null until a test opens the till. Declared last, so it is destroyed before the translator it
    // was built with.
    std::unique_ptr<ProductProvider> provider;
};

TEST_F(ProductProviderTest, AFirstStartWithoutCacheOrConnectionShowsTheError)
{
    // With nothing stored and the connection dropped there is nothing to show, so the failure has
    // to reach error(). The next test has the same fault but a stored catalogue, and expects no
    // error.
    backend.fault("GET", "/products/sync", Fault::dropped());
    open();
    EXPECT_EQ(provider->error(), translator.tr("errors.noInternet"));
    EXPECT_FALSE(provider->hasCatalog());
    EXPECT_FALSE(provider->isLoading());
    EXPECT_TRUE(provider->products().isEmpty());
}

TEST_F(ProductProviderTest, AStoredCatalogueIsShownWithoutConnection)
{
    storeCurrent({productJson("p1", "Rice"), productJson("p2", "Tea"), productJson("p3", "Oil")});
    // One sale lifts p2 (Tea) above the others; the unsold two are expected by name, Oil before
    // Rice, not in their stored order.
    ProductScores::recordSold(preferences, QStringLiteral("s1"), {"p2"}, file.clock.now());
    backend.fault("GET", "/products/sync", Fault::dropped());
    open();
    EXPECT_EQ(provider->error(), std::nullopt);
    EXPECT_FALSE(provider->isLoading());
    // Sold before first, then the rest.
    EXPECT_EQ(shown(), QStringList({"p2", "p3", "p1"}));
    EXPECT_EQ(provider->baseCount(), 3);
}

TEST_F(ProductProviderTest, TheBackendsChangesReachTheGrid)
{
    JsonObject loose = productJson("p3", "Lentils");
    loose.insert(QStringLiteral("isLooseGood"), true);
    answerSync({productJson("p1", "Rice"), productJson("p2", "Tea"), loose});
    open();
    EXPECT_EQ(shown(), QStringList({"p3", "p1", "p2"}));
    EXPECT_EQ(provider->error(), std::nullopt);
    EXPECT_EQ(provider->looseCount(), 1);

    // The filter narrows baseCount() as well as the grid, to 1 of the 3 products.
    provider->setLooseOnly(true);
    EXPECT_EQ(shown(), QStringList({"p3"}));
    EXPECT_EQ(provider->baseCount(), 1);
    provider->setLooseOnly(false);

    // A failed sync with a catalogue shown keeps it and stays quiet.
    backend.fault("GET", "/products/sync", Fault::answer(FakeResponse::error(500, "X", "down")));
    await(provider->fetchProducts());
    EXPECT_EQ(provider->error(), std::nullopt);
    EXPECT_EQ(shown().size(), 3);
}

TEST_F(ProductProviderTest, FetchesDuringASyncCauseExactlyOneMoreSync)
{
    open();
    backend.clearRequests();
    backend.fault("GET", "/products/sync", Fault::hanging().once());
    auto first = provider->fetchProducts(true);
    // The first sync must be in flight before the other calls are made, otherwise they would not
    // overlap it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.hungRequests() == 1; }, 5000));
    auto second = provider->fetchProducts();
    auto third = provider->fetchProducts(true);
    backend.releaseHung();
    await(std::move(first));
    await(std::move(second));
    await(std::move(third));
    // Three calls, two requests: the one that hung, and a single one that serves both calls made
    // during it.
    EXPECT_EQ(hits("GET", "/products/sync"), 2);
}

TEST_F(ProductProviderTest, TheServerIsSearchedOnlyWhenNothingLocalMatches)
{
    storeCurrent({productJson("p1", "Rice", "ABC-77"), productJson("p2", "Tea")});
    backend.on("GET", "/products",
               FakeResponse::json(R"({"data":[)" + toJsonBytes(productJson("p9", "Sugar")) +
                                  R"(],"totalPages":1})"));
    open();
    // The cases run one after the other on the same provider. p9 exists only on the server, so
    // seeing it means that the server's answer is shown, although neither text occurs in the name
    // Sugar. The last case has to ask the server, because its query is checked after the loop and
    // the requests are cleared for each case.
    const struct
    {
        const char *name;
        QString text;
        QStringList shown;
        int serverSearches;
    } cases[] = {
        {"a local match by name in any case", "RI", {"p1"}, 0},
        {"by sku in any case", "SKU-P2", {"p2"}, 0},
        {"by the barcode's digits", "-77", {"p1"}, 0},
        {"one character never asks the server", "z", {}, 0},
        // The barcode is compared as stored: its capitals are not the search's lower case.
        {"not by the barcode's letters", "ABC", {"p9"}, 1},
        {"two without a local match do", "zz", {"p9"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        QElapsedTimer sinceChange;
        sinceChange.start();
        provider->setSearchQuery(c.text);
        if (c.serverSearches) {
            // isLoading() turns true with the text itself, while the request still waits for the
            // delay, so an empty grid is not taken for a finished result.
            EXPECT_TRUE(provider->isLoading());
            // Not before the delay after the last change (a coarse timer may fire 5% early): a
            // slow machine only makes the request later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return hits("GET", "/products") > 0; }, 5000));
            EXPECT_GE(sinceChange.elapsed(), ProductProvider::kSearchDelay.count() * 19 / 20);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !provider->isLoading(); }, 5000));
        } else {
            // A server search would be asked for once the delay is out.
            waitOutTimersOf(ProductProvider::kSearchDelay);
            // Once this later request has been answered, a search sent before it would have been
            // recorded too, so a count of 0 means that none was sent.
            sendMarkerRequest(client);
        }
        EXPECT_EQ(hits("GET", "/products"), c.serverSearches);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_FALSE(provider->isLoading());
    }
    EXPECT_EQ(backend.requestsTo("GET", "/products").last().rawQuery,
              "sortBy=popular&limit=100&page=1&search=zz");
    provider->setSearchQuery({});
    EXPECT_EQ(shown(), QStringList({"p1", "p2"}));
}

// Matches come in the catalogue's own order, the text as typed: a space is part of it.
TEST_F(ProductProviderTest, LocalMatchesComeInTheCataloguesOrder)
{
    storeCurrent({productJson("p1", "Tea", "x7a"), productJson("p2", "Rice Basmati"),
                  productJson("p3", "Brown Rice", "7X"), productJson("p4", "Atta")});
    // p2 is renamed and p5 is new: the expected lists keep p2 in its old place and put p5 at the
    // end.
    answerSync({productJson("p5", "Rice Bran"), productJson("p2", "Rice Basmati, aged")});
    open();
    // Trimming would make the last two texts match p2, p3 and p5 alike. The text x finds the
    // barcode x7a but not 7X, while 7 finds both.
    const struct
    {
        const char *text;
        QStringList shown;
    } cases[] = {
        {"ric", {"p2", "p3", "p5"}}, {"a", {"p1", "p2", "p4", "p5"}},
        {"7", {"p1", "p3"}},         {"x", {"p1"}},
        {" rice", {"p3"}},           {"rice ", {"p2", "p5"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        provider->setSearchQuery(QString::fromUtf8(c.text));
        ASSERT_TRUE(QTest::qWaitFor([&] { return provider->isSearchComplete(); }, 5000));
        EXPECT_EQ(shown(), c.shown);
    }
}

TEST_F(ProductProviderTest, AnAnswerForAnOlderSearchTextIsIgnored)
{
    storeCurrent({productJson("p1", "Rice")});
    backend.on("GET", "/products",
               FakeResponse::json(R"({"data":[)" + toJsonBytes(productJson("p9", "Sugar")) + "]}"));
    backend.fault("GET", "/products", Fault::hanging().once());
    open();
    provider->setSearchQuery(QStringLiteral("xy"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.hungRequests() == 1; }, 5000));
    provider->setSearchQuery(QStringLiteral("xyz"));
    backend.releaseHung();
    // The older answer is in by the time a request sent after it is answered.
    sendMarkerRequest(client);
    // Both searches get the same body, so an empty grid shows that p9 from the answer to xy was
    // dropped. isLoading() is still true on behalf of xyz, whose answer is yet to come.
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(provider->isLoading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !provider->isLoading(); }, 5000));
    EXPECT_EQ(shown(), QStringList({"p9"}));
    EXPECT_EQ(backend.requestsTo("GET", "/products").last().queryValue("search"),
              QStringLiteral("xyz"));
}

TEST_F(ProductProviderTest, StockChangesRecordedHereShowAtOnce)
{
    storeCurrent({productJson("p1", "Rice"), productJson("p2", "Tea")});
    open();
    QSignalSpy notified(provider.get(), &ProductProvider::changed);
    // Three calls that must change nothing: no delta at all, which returns false, a delta for
    // store s2, and one without products. The last two return true, and none may emit changed.
    EXPECT_FALSE(provider->applyStockDelta(std::nullopt, QStringLiteral("s1")));
    EXPECT_TRUE(provider->applyStockDelta(StockDelta{"s2", {{"p1", -3}}}, QStringLiteral("s1")));
    EXPECT_TRUE(provider->applyStockDelta(StockDelta{"s1", {}}, QStringLiteral("s1")));
    EXPECT_EQ(notified.count(), 0);

    // Stock starts at 10: p1 goes to 10 - 3 = 7, while p2 would reach 10 - 25 = -15 and stops at
    // 0. Both products share one signal.
    EXPECT_TRUE(provider->applyStockDelta(StockDelta{"s1", {{"p1", -3}, {"p2", -25}}},
                                          QStringLiteral("s1")));
    EXPECT_EQ(notified.count(), 1);
    const QHash<QString, double> expected{{"p1", 7}, {"p2", 0}};
    EXPECT_EQ(provider->stockFor({"p1", "p2", "p9"}), expected);
    EXPECT_EQ(provider->products().first().stock, 7);
    // Without a store id to compare with, the delta is still applied: 7 - 1 = 6.
    provider->applyStockDelta(StockDelta{"s1", {{"p1", -1}}}, std::nullopt);
    EXPECT_EQ(provider->stockFor({"p1"}).value("p1"), 6);

    // The cache holds the change too: a catalogue read after it agrees.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The write may end later than the call that caused it, so the row is polled until it
            // holds 6.
            const auto row = storedRow();
            return row && decodeProducts(row->payloadJson).products.first().stock == 6;
        },
        5000));
    // The feed has nothing new, so this sync must leave the local 6 and 0 standing instead of
    // going back to 10.
    await(provider->fetchProducts());
    EXPECT_EQ(provider->stockFor({"p1", "p2"}), (QHash<QString, double>{{"p1", 6}, {"p2", 0}}));
}

TEST_F(ProductProviderTest, ASearchShowsTheCatalogueWithTheStockChangedHere)
{
    // Rice tea is stored before Rice, against the order of the names, so p2 before p1 shows that a
    // search keeps the stored order.
    storeCurrent(
        {productJson("p3", "Tea"), productJson("p2", "Rice tea"), productJson("p1", "Rice")});
    open();
    provider->setSearchQuery(QStringLiteral("RI"));
    EXPECT_EQ(shown(), QStringList({"p2", "p1"}));
    // rowOf() gives the position in the result shown, not in the catalogue: p1 is stored third but
    // is in row 1 here.
    EXPECT_EQ(provider->products().rowOf(QStringLiteral("p1")), 1);
    EXPECT_EQ(provider->products().rowOf(QStringLiteral("p3")), -1);

    // p3 is outside the result shown, but its stock has to change as well: the next search finds
    // it with 10 - 1 = 9.
    provider->applyStockDelta(StockDelta{"s1", {{"p2", -4}, {"p3", -1}}}, QStringLiteral("s1"));
    EXPECT_EQ(provider->products().at(0).stock, 6) << "the result shown is corrected";
    EXPECT_EQ(provider->products().at(1).stock, 10);
    provider->setSearchQuery(QStringLiteral("tea"));
    EXPECT_EQ(shown(), QStringList({"p3", "p2"}));
    EXPECT_EQ(provider->products().at(0).stock, 9) << "so is the next search";
    EXPECT_EQ(provider->products().at(1).stock, 6);
}

TEST_F(ProductProviderTest, ALongSearchEndsWithTheNewestTextsWholeAnswer)
{
    // More than one slice of the search.
    constexpr int kCount = 9'000;
    QList<JsonObject> products;
    for (int i = 0; i < kCount; ++i) {
        const QByteArray id = "p" + QByteArray::number(i);
        // Padding to four digits makes the count exact: item 1 matches Item 1000 to Item 1999, but
        // not Item 0001.
        const QByteArray name = "Item " + QByteArray::number(i).rightJustified(4, '0');
        products.append(productJson(id.constData(), name.constData()));
    }
    storeCurrent(products);
    open();
    QSignalSpy grew(provider.get(), &ProductProvider::grew);
    provider->setSearchQuery(QStringLiteral("item"));
    // The second text follows before the event loop runs again, so it overtakes the search for
    // item with its 9000 matches.
    provider->setSearchQuery(QStringLiteral("item 1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider->isSearchComplete(); }, 20000));
    const QStringList ids = shown();
    ASSERT_EQ(ids.size(), 1'000);
    EXPECT_EQ(ids.first(), QStringLiteral("p1000"));
    EXPECT_EQ(ids.last(), QStringLiteral("p1999"));
    // grew carries the number of rows shown before the growth. A value above 1000 would come from
    // the overtaken search for item.
    for (const QList<QVariant> &signal : grew)
        EXPECT_LE(signal.first().toLongLong(), ids.size());
}

// A search lists the start of its answer at once, whatever the catalogue holds, and the rest
// after it without moving what is shown.
TEST_F(ProductProviderTest, ASearchShowsItsFirstPageAtOnceAndTheRestAfterIt)
{
    constexpr int kCount = 250;
    QList<JsonObject> products;
    for (int i = 0; i < kCount; ++i) {
        const QByteArray id = "p" + QByteArray::number(i);
        const QByteArray name = "Item " + QByteArray::number(i).rightJustified(3, '0');
        products.append(productJson(id.constData(), name.constData()));
    }
    storeCurrent(products);
    open();
    // i and tem match all 250 names. item 1 has to stay last, because the count after the loop is
    // its result.
    for (const char *text : {"i", "7", "tem", "item 1"}) {
        SCOPED_TRACE(text);
        QSignalSpy grew(provider.get(), &ProductProvider::grew);
        provider->setSearchQuery(QString::fromUtf8(text));
        // Read without a wait: the first rows have to be there when setSearchQuery() returns.
        const QStringList first = shown();
        ASSERT_FALSE(first.isEmpty());
        EXPECT_LE(first.size(), ProductProvider::kFirstPage);
        ASSERT_TRUE(QTest::qWaitFor([&] { return provider->isSearchComplete(); }, 20000));
        const QStringList whole = shown();
        EXPECT_EQ(whole.first(first.size()), first);
        if (whole.size() > first.size()) {
            // A longer text lists first its matches among the first holders of one character.
            if (qstrlen(text) == 1) {
                EXPECT_EQ(first.size(), ProductProvider::kFirstPage);
            }
            ASSERT_EQ(grew.size(), 1);
            EXPECT_EQ(grew.first().first().toLongLong(), first.size());
        }
    }
    EXPECT_EQ(shown().size(), 100) << "Item 100 to Item 199";
}

// The browse order shown last is kept, and the next till shows it from the stored products
// before the whole catalogue is read.
TEST_F(ProductProviderTest, ATillOpensWithTheBrowseOrderShownLast)
{
    QList<JsonObject> products;
    const Instant start = file.clock.now() - std::chrono::days(30);
    for (int i = 0; i < 5; ++i) {
        const QByteArray id = "p" + QByteArray::number(i);
        // All five share a name and a creation time. The one updated last, p4 at start + 4 h, is
        // expected first.
        Product product = catalogProduct(id.constData(), "Tea");
        product.createdAt = start;
        product.updatedAt = start + std::chrono::hours(i);
        products.append(product.toJson());
    }
    storeCurrent(products);
    open();
    const QStringList order{"p4", "p3", "p2", "p1", "p0"};
    ASSERT_EQ(shown(), order);
    const std::optional<JsonArray> kept =
        await(file.db.loadList(QStringLiteral("s1"), ProductProvider::kBrowsePageKey));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->toVariantList(), QVariant(order).toList());

    // A product that went meanwhile is left out.
    await(file.db.removeFromProductCache(QStringLiteral("s1"), QStringLiteral("p3")));
    // The old till goes first; assignment alone would build the new one while the old one still
    // lived. open() is not used, because the signal has to be connected before the fetch is
    // awaited.
    provider.reset();
    provider = std::make_unique<ProductProvider>(catalog, &file.db, client, preferences, file.clock,
                                                 translator);
    // The kept order comes first, before the catalogue that is read on other threads (on a busy
    // machine the catalogue may win that race); either way the till opens in that order.
    QStringList shownFirst;
    // Keeps the first non-empty grid and ignores later changes, so the final order can be compared
    // with it.
    QObject::connect(provider.get(), &ProductProvider::changed, provider.get(), [&] {
        if (shownFirst.isEmpty() && !provider->products().isEmpty())
            shownFirst = shown();
    });
    await(provider->fetchProducts());
    EXPECT_EQ(shownFirst, QStringList({"p4", "p2", "p1", "p0"}));
    EXPECT_EQ(shown(), shownFirst);
}

TEST_F(ProductProviderTest, AStoreSwitchDropsTheOldStoresSync)
{
    storeCurrent({productJson("p1", "Rice")});
    storeCurrent({productJson("q1", "Salt")}, QStringLiteral("s2"));
    open();
    backend.fault("GET", "/products/sync", Fault::hanging().once());
    auto running = provider->fetchProducts(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.hungRequests() == 1; }, 5000));

    // reloadForStoreSwitch() takes no store id, so the preference has to name s2 before the call.
    preferences.setString("active_store_id", "s2");
    auto reload = provider->reloadForStoreSwitch();
    EXPECT_FALSE(provider->hasCatalog());
    backend.releaseHung();
    // The overtaken sync must still finish for its caller, although its result is not shown.
    await(std::move(running));
    await(std::move(reload));
    EXPECT_EQ(shown(), QStringList({"q1"}));
}

TEST_F(ProductProviderTest, LookupsTryTheCatalogueFirst)
{
    storeCurrent({productJson("p1", "Rice", "AbC-1")});
    // The handler sees the code decoded, as x/1, while the recorded path holds it as x%2F1.
    backend.on("GET", "/products/by-barcode/:code", [](const fake::RecordedRequest &request) {
        return request.pathParams.value("code") == "x/1"
                   ? FakeResponse::json(toJsonBytes(productJson("p7", "Jam", "x/1")))
                   : FakeResponse::error(404, "NOT_FOUND", "unknown");
    });
    open();
    backend.clearRequests();
    // Unlike the search text, a code given here ignores the stored barcode's capitals: abc-1 finds
    // AbC-1 without a request.
    EXPECT_EQ(await(provider->getProductByBarcode("abc-1"))->id, QStringLiteral("p1"));
    EXPECT_EQ(await(provider->getProductById("p1"))->id, QStringLiteral("p1"));
    EXPECT_TRUE(backend.requests().isEmpty());

    EXPECT_EQ(await(provider->getProductByBarcode("x/1"))->id, QStringLiteral("p7"));
    EXPECT_EQ(hits("GET", "/products/by-barcode/x%2F1"), 1);
    // Found on the server, the product is not added to the grid.
    EXPECT_EQ(provider->catalogSize(), 1);
    // A code goes on as given, blanks included: trimming is the scanner's.
    EXPECT_EQ(await(provider->getProductByBarcode(" abc-1")), std::nullopt);
    EXPECT_EQ(hits("GET", "/products/by-barcode/%20abc-1"), 1);

    // A failed look-up gives none and leaves its line in the error log.
    const ErrorLogCapture log;
    EXPECT_EQ(await(provider->getProductByBarcode("999")), std::nullopt);
    // The capture starts after the failed look-up of the code with the blank, which would
    // otherwise count as well.
    EXPECT_EQ(log.lines().size(), 1);
    EXPECT_EQ(await(provider->getProductById("p404")), std::nullopt);
    EXPECT_EQ(log.lines().size(), 2);
}

} // namespace
