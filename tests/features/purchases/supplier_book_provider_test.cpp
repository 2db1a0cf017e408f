/*
 * Checks the provider behind the supplier book without any screen: it loads the suppliers from a
 * fake backend, filters them by the search text and keeps figures for the whole book. The tests
 * follow it through a normal load, failures before and after the first success, and a store switch
 * that overtakes a request still on its way.
 */
#include "core/i18n/translator.h"
#include "features/purchases/providers/supplier_book_provider.h"

#include "support/backend_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::Fault;

// The amounts 0.1 and 0.2 are chosen on purpose: added as doubles they give slightly more than
// 0.3, so the exact comparison below passes only if the total is rounded.
const QByteArray kBook =
    R"([{"id":"s1","name":"Fresh Farm","phone":"01712345678","outstanding":0.1},)"
    R"({"id":"s2","name":"Daily Fresh Foods","phone":"01812 345678","outstanding":0.2},)"
    R"({"id":"s3","name":"Karim Traders","outstanding":0}])";

class SupplierBookProviderTest : public ::testing::Test, public BackendFixture
{
protected:
    SupplierBookProviderTest()
        : BackendFixture({.token = QStringLiteral("token-1")})
    {}

    QStringList visibleIds() const
    {
        QStringList ids;
        for (const Supplier &supplier : book.visible())
            ids.append(supplier.id);
        return ids;
    }

    // The translator must be declared before the provider that is built with it, as members are
    // constructed in this order.
    Translator translator{QStringLiteral("en")};
    SupplierBookProvider book{client, translator};
};

TEST_F(SupplierBookProviderTest, FiguresCountTheWholeBookWhateverTheSearch)
{
    backend.on("GET", "/suppliers", FakeResponse::json(kBook));
    await(book.load());
    EXPECT_FALSE(book.loading());
    EXPECT_EQ(book.totalOwed(), 0.3);
    EXPECT_EQ(book.suppliersWithDue(), 2);
    const struct
    {
        const char *search;
        QStringList ids;
    } cases[] = {
        {"   ", {"s1", "s2", "s3"}}, {"FRESH", {"s1", "s2"}}, {"0171", {"s1"}},
        {"12345", {"s1"}},           {"nobody", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.search);
        book.setSearch(QString::fromUtf8(c.search));
        EXPECT_EQ(visibleIds(), c.ids);
        EXPECT_EQ(book.supplierCount(), 3);
    }
}

TEST_F(SupplierBookProviderTest, AFailedFirstLoadShowsTheErrorAndAFailedReloadKeepsTheBook)
{
    backend.fault("GET", "/suppliers", Fault::answer(FakeResponse::error(500, "X", "Down")));
    await(book.load());
    ASSERT_TRUE(book.error());
    EXPECT_EQ(*book.error(), QStringLiteral("Down"));
    backend.clearFaults();
    backend.on("GET", "/suppliers", FakeResponse::json(kBook));
    await(book.retry());
    EXPECT_FALSE(book.error());
    EXPECT_EQ(book.supplierCount(), 3);

    // Without this the reload could be answered from the cache and never meet the failure.
    client.cache().clear();
    backend.fault("GET", "/suppliers", Fault::answer(FakeResponse::error(500, "X", "Down")));
    await(book.load());
    EXPECT_FALSE(book.error());
    EXPECT_EQ(book.supplierCount(), 3);
}

TEST_F(SupplierBookProviderTest, AStoreSwitchNeverShowsTheOldStoresAnswer)
{
    backend.on("GET", "/suppliers", FakeResponse::json(kBook));
    backend.fault("GET", "/suppliers", Fault::hanging().once());
    QCoro::Task<> first = book.load();
    // The first request must be hanging before the switch, or there would be no late answer to
    // ignore.
    ASSERT_TRUE(QTest::qWaitFor([this] { return backend.hungRequests() == 1; }, 3000));
    backend.on("GET", "/suppliers", FakeResponse::json(R"([{"id":"m1","name":"Haque"}])"));
    await(book.resetForStoreSwitch());
    EXPECT_EQ(visibleIds(), QStringList{"m1"});
    backend.releaseHung();
    await(std::move(first));
    EXPECT_EQ(visibleIds(), QStringList{"m1"});
}

} // namespace
