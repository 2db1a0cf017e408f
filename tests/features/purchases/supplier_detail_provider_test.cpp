/*
 * Checks the provider behind a single supplier's page: the supplier itself, the purchases still
 * due, the history and the products. The due list and the history are read from the same route, so
 * one registered answer serves both. Choosing due purchases feeds the total and the bulk payment,
 * and a reload brings the choice into line with the new due list. Requests are left hanging on
 * purpose to look at the state in between and to let answers arrive out of order.
 */
#include "core/i18n/translator.h"
#include "features/purchases/providers/supplier_detail_provider.h"

#include "support/backend_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::Fault;

// What is due follows from total less paid; equal amounts make a purchase that belongs in the
// history but not in the due list.
QByteArray supplierDuePurchase(const QString &id, double total, double paid)
{
    return QStringLiteral(R"({"id":"%1","storeId":"s1","userId":"u1","supplierId":"s-1",)"
                          R"("purchaseDate":"2024-12-20","totalAmount":%2,"paidAmount":%3,)"
                          R"("createdAt":"2024-12-20","updatedAt":"2024-12-20"})")
        .arg(id)
        .arg(total)
        .arg(paid)
        .toUtf8();
}

// A page of purchases named after the page asked for: "h<page>".
FakeResponse supplierHistoryAnswer(const fake::RecordedRequest &request)
{
    // The page number goes into the id, so a test can tell from the row which request it came
    // from. The purchase is fully paid, 10 of 10, and so never adds to the due list.
    const QString page = request.query.queryItemValue(QStringLiteral("page"));
    return FakeResponse::json("{\"data\":[" + supplierDuePurchase(u'h' + page, 10, 10) +
                              "],\"total\":60,\"page\":" + page.toUtf8() +
                              ",\"limit\":20,\"totalPages\":3}");
}

class SupplierDetailProviderTest : public ::testing::Test, public BackendFixture
{
protected:
    SupplierDetailProviderTest()
        : BackendFixture({.token = QStringLiteral("token-1")})
    {
        backend.on("GET", "/suppliers/:id", FakeResponse::json(R"({"id":"s-1","name":"Farm"})"));
    }

    // Sets what the purchases route answers from now on, and can be called again in the middle of
    // a test to act out a change on the backend.
    void answerDue(const QList<QByteArray> &purchases)
    {
        QByteArray data;
        for (const QByteArray &purchase : purchases)
            data += (data.isEmpty() ? "" : ",") + purchase;
        backend.on("GET", "/stock-purchases",
                   FakeResponse::json("{\"data\":[" + data +
                                      "],\"total\":3,\"page\":1,\"limit\":100,\"totalPages\":1}"));
        // The same question again reaches the backend.
        client.cache().clear();
    }

    Translator translator{QStringLiteral("en")};
    SupplierDetailProvider page{client, translator, QStringLiteral("s-1")};
};

TEST_F(SupplierDetailProviderTest, TheChoiceOfWhatToPayFollowsTheDueList)
{
    // Leaves 10.10 owed on a and 5.25 on b, together 15.35, and nothing on the third.
    answerDue({supplierDuePurchase(QStringLiteral("a"), 20.10, 10),
               supplierDuePurchase(QStringLiteral("b"), 5.25, 0),
               supplierDuePurchase(QStringLiteral("paid"), 8, 8)});
    await(page.load());
    ASSERT_EQ(page.due().size(), 2) << "a purchase with nothing owed is not due";
    page.toggleAllDue();
    EXPECT_TRUE(page.isAllDueSelected());
    EXPECT_EQ(page.selectedTotal(), 15.35) << "to the cent";
    page.toggleDue(QStringLiteral("a"));
    EXPECT_FALSE(page.isSelected(QStringLiteral("a")));
    // With only b chosen this adds a instead of clearing, since the switch takes everything off
    // only when all due purchases are chosen.
    page.toggleAllDue();
    EXPECT_EQ(page.selectedCount(), 2) << "select all adds what is missing";
    page.toggleAllDue();
    EXPECT_EQ(page.selectedCount(), 0) << "and takes everything off once all are chosen";

    page.toggleAllDue();
    // Now a is gone and b has 1.25 paid, so the choice shrinks to b and its total becomes 5.25 -
    // 1.25 = 4.
    answerDue({supplierDuePurchase(QStringLiteral("b"), 5.25, 1.25)});
    await(page.load());
    EXPECT_EQ(page.selectedCount(), 1) << "a purchase no longer due counts for nothing";
    EXPECT_TRUE(page.isSelected(QStringLiteral("b")));
    EXPECT_EQ(page.selectedTotal(), 4.0) << "what it owes now, not when it was chosen";
}

TEST_F(SupplierDetailProviderTest, ThePaymentSendsTheChosenInTheDueListsOrder)
{
    answerDue({supplierDuePurchase(QStringLiteral("a"), 10.10, 0),
               supplierDuePurchase(QStringLiteral("b"), 7, 0),
               supplierDuePurchase(QStringLiteral("c"), 5.25, 0)});
    await(page.load());
    // Chosen in the order c, a, yet sent as a, c.
    page.toggleDue(QStringLiteral("c"));
    page.toggleDue(QStringLiteral("a"));
    EXPECT_EQ(page.selectedTotal(), 15.35);
    backend.on("POST", "/stock-purchases/payments/bulk",
               FakeResponse::json(R"({"paidCount":2,"totalPaid":15.35})"));
    await(page.pay(QStringLiteral("CASH")));
    const auto sent = backend.requestsTo("POST", "/stock-purchases/payments/bulk");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body, R"({"purchaseIds":["a","c"],"paymentMethod":"CASH"})");
}

TEST_F(SupplierDetailProviderTest, ThePageIsReadTogetherAndATabReadsOnlyProductsNeverRead)
{
    answerDue({supplierDuePurchase(QStringLiteral("a"), 10, 0)});
    backend.on("GET", "/suppliers/:id/products", FakeResponse::json("[]"));
    // The supplier, the due list and the history are all asked before any answer comes.
    backend.fault("GET", "/suppliers/:id", Fault::hanging());
    backend.fault("GET", "/stock-purchases", Fault::hanging());
    QCoro::Task<> loading = page.load();
    // Three hanging requests are one for the supplier and two on the purchases route. Reading them
    // one after another would never get past the first.
    EXPECT_TRUE(QTest::qWaitFor([this] { return backend.hungRequests() == 3; }, 3000))
        << backend.hungRequests() << " asked at once";
    backend.clearFaults();
    backend.releaseHung();
    await(std::move(loading));
    ASSERT_TRUE(page.supplier());
    EXPECT_FALSE(page.isDueLoading());

    // Counts all requests made so far, so a read caused by switching between the two lists would
    // show up whatever its route.
    const auto asked = [this] { return backend.requests().size(); };
    const qsizetype before = asked();
    page.setTab(QStringLiteral("purchases"));
    page.setTab(QStringLiteral("due"));
    EXPECT_EQ(asked(), before) << "the lists came with the page";
    page.setTab(QStringLiteral("products"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return page.products().has_value(); }, 3000));
    page.setTab(QStringLiteral("due"));
    page.setTab(QStringLiteral("products"));
    // The second visit to the tab uses the products already held.
    EXPECT_EQ(hits("GET", QStringLiteral("/suppliers/s-1/products")), 1);

    // A reload never shows the due list as loading again.
    client.cache().clear();
    backend.fault("GET", "/stock-purchases", Fault::hanging());
    QCoro::Task<> reloading = page.load();
    ASSERT_TRUE(QTest::qWaitFor([this] { return backend.hungRequests() >= 1; }, 3000));
    // Looked at while the reload is still hanging, the only time a loading state could show.
    EXPECT_FALSE(page.isDueLoading());
    backend.clearFaults();
    backend.releaseHung();
    await(std::move(reloading));
}

TEST_F(SupplierDetailProviderTest, OnlyTheNewestHistoryPageIsShown)
{
    answerDue({});
    backend.on("GET", "/stock-purchases", supplierHistoryAnswer);
    await(page.load());
    // Only the request for page 2 is held back; page 3 is asked later but answered first. When
    // page 2 is released at last, its answer must not replace the newer one.
    backend.fault("GET", "/stock-purchases", Fault::hanging().once());
    QCoro::Task<> older = page.loadHistory(2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return backend.hungRequests() == 1; }, 3000));
    await(page.loadHistory(3));
    backend.releaseHung();
    await(std::move(older));
    EXPECT_EQ(page.historyPage(), 3);
    ASSERT_EQ(page.history().size(), 1);
    EXPECT_EQ(page.history().first().id, QStringLiteral("h3"));
    // The overtaken request must not leave the loading state switched on either.
    EXPECT_FALSE(page.isHistoryLoading());
}

TEST_F(SupplierDetailProviderTest, ASupplierOnShowOutlivesAFailedReload)
{
    answerDue({});
    backend.fault("GET", "/suppliers/:id", Fault::answer(FakeResponse::error(500, "X", "Down")));
    await(page.load());
    EXPECT_FALSE(page.isLoading());
    EXPECT_EQ(page.error(), QStringLiteral("Down")) << "nothing to show but the failure";

    backend.clearFaults();
    await(page.retry());
    ASSERT_TRUE(page.supplier());
    EXPECT_FALSE(page.error());

    // An emptied cache forces the reload to ask the backend, where the failure waits. This time a
    // supplier is already held, which is what makes the outcome differ from the first load.
    client.cache().clear();
    backend.fault("GET", "/suppliers/:id", Fault::answer(FakeResponse::error(500, "X", "Down")));
    await(page.load());
    EXPECT_TRUE(page.supplier());
    EXPECT_FALSE(page.error()) << "the supplier stays and no error shows";
}

} // namespace
