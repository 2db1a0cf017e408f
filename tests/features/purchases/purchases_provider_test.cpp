/*
 * Drives PurchasesProvider, which holds the purchases list, its periods and the selection for bulk
 * payment, against a fake backend and a set clock. open() builds a provider and waits for its
 * first load; after a change of page, search or range, settle() waits for the new list. The rows
 * come from purchase() and page(), and what a row owes is its total less what was paid. The client
 * caches answers, so the cache is cleared before a repeated request is meant to reach the backend
 * again.
 */
#include "core/i18n/translator.h"
#include "features/purchases/providers/purchases_provider.h"

#include "support/backend_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::Fault;

// 00:30 on 14 May 2024 in Dhaka; the device's UTC clock still reads the 13th.
const Instant kAfterMidnight = instantFromUtcFields({2024, 5, 13, 18, 30, 0, 0});

// The status is PARTIAL whatever the amounts are, so a purchase counts as settled here only by its
// numbers: 5 paid of 5 owes nothing.
QByteArray purchase(const char *id, double total, double paid)
{
    return QStringLiteral(R"({"id":"%1","storeId":"s1","userId":"u1","vendorName":"V %1",)"
                          R"("purchaseDate":"2024-05-10","totalAmount":%2,"paymentMethod":"CASH",)"
                          R"("paymentStatus":"PARTIAL","paidAmount":%3,"createdAt":"2024-05-10",)"
                          R"("updatedAt":"2024-05-10"})")
        .arg(QString::fromLatin1(id))
        .arg(total)
        .arg(paid)
        .toUtf8();
}

// The answer's own page number is 1 even when the rows stand for page 2; what varies is the rows,
// the total and the page count.
QByteArray page(const QList<QByteArray> &rows, int total, int pages)
{
    return "{\"data\":[" + rows.join(',') + "],\"total\":" + QByteArray::number(total) +
           ",\"page\":1,\"limit\":20,\"totalPages\":" + QByteArray::number(pages) + "}";
}

class PurchasesProviderTest : public ::testing::Test, public BackendFixture
{
protected:
    PurchasesProviderTest()
        : BackendFixture({.token = QStringLiteral("token-1"), .now = kAfterMidnight})
    {
        // One answer serves all the summary requests, whatever period they ask for.
        backend.on("GET", "/stock-purchases/summary",
                   FakeResponse::json(R"({"total":10,"outstandingTotal":4,"count":2})"));
    }

    std::unique_ptr<PurchasesProvider> open(bool stats = true)
    {
        // With `stats` false the provider must not ask for the figures, which one test checks by
        // looking for summary requests.
        auto provider = std::make_unique<PurchasesProvider>(client, translator, clock,
                                                            QStringLiteral("Asia/Dhaka"), stats);
        settle(*provider);
        return provider;
    }

    void settle(PurchasesProvider &provider)
    {
        // Call this after the change that starts a load. If nothing is loading, the wait ends at
        // once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !provider.loading(); }, 5000));
        // What else it asked for (the figures) is answered before a later request.
        sendMarkerRequest(client);
    }

    Translator translator{QStringLiteral("en")};
};

TEST_F(PurchasesProviderTest, PeriodsFollowTheShopClockNotTheDevice)
{
    backend.on("GET", "/stock-purchases", FakeResponse::json(page({}, 0, 1)));
    auto provider = open();
    // The clock reads 18:30 UTC on the 13th, which is 00:30 on the 14th in Dhaka, so today is the
    // 14th. The week is seven days including today, 14 - 6 = 8, and the month and the year start
    // on their first day. The bounds carry the shop's date with a plain Z and are not shifted by
    // the six hours.
    const struct
    {
        const char *preset;
        const char *from;
        const char *to;
    } cases[] = {
        {"today", "2024-05-14T00:00:00.000Z", "2024-05-14T23:59:59.999Z"},
        {"week", "2024-05-08T00:00:00.000Z", "2024-05-14T23:59:59.999Z"},
        {"month", "2024-05-01T00:00:00.000Z", "2024-05-14T23:59:59.999Z"},
        {"year", "2024-01-01T00:00:00.000Z", "2024-05-14T23:59:59.999Z"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.preset);
        const PurchaseRange range = provider->rangeForPreset(QString::fromLatin1(c.preset));
        EXPECT_EQ(range.from, QString::fromLatin1(c.from));
        EXPECT_EQ(range.to, QString::fromLatin1(c.to));
    }

    backend.clearRequests();
    provider->applyCustomRange({}, {});
    settle(*provider);
    const auto lists = backend.requestsTo("GET", QStringLiteral("/stock-purchases"));
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists[0].rawQuery, "page=1&limit=20") << "an open range asks for the whole history";

    // Spaces alone count as no search, so this request equals the one before. Without clearing the
    // cache it might not reach the backend, and the count of one would fail.
    backend.clearRequests();
    client.cache().clear();
    provider->setSearch(QStringLiteral("   "));
    settle(*provider);
    const auto searched = backend.requestsTo("GET", QStringLiteral("/stock-purchases"));
    ASSERT_EQ(searched.size(), 1);
    EXPECT_FALSE(searched[0].query.hasQueryItem(QStringLiteral("search")));
}

TEST_F(PurchasesProviderTest, ABulkPaymentPaysWhatWasChosenOnEveryPage)
{
    // The answer depends on the page asked for, so the selection has to survive rows leaving the
    // list.
    backend.on("GET", "/stock-purchases", [](const fake::RecordedRequest &request) {
        if (request.query.queryItemValue(QStringLiteral("page")) == u"2")
            return FakeResponse::json(page({purchase("c", 0.2, 0)}, 3, 2));
        return FakeResponse::json(page({purchase("a", 10.1, 10), purchase("b", 5, 5)}, 3, 2));
    });
    auto provider = open();
    provider->startSelecting();
    // Of the two rows "a" owes 10.1 - 10 = 0.1 and "b" owes nothing, so selecting all picks just
    // "a".
    provider->toggleSelectAll();
    EXPECT_EQ(provider->selection().size(), 1) << "a settled purchase cannot be chosen";
    provider->setPage(2);
    settle(*provider);
    provider->toggleSelected(QStringLiteral("c"));
    // The comparison is exact. In doubles 0.1 + 0.2 is not quite 0.3, so the total passes only
    // when it is rounded to cents.
    EXPECT_EQ(provider->selectedTotal(), 0.3) << "0.1 from page 1 and 0.2 from page 2";

    backend.on("POST", "/stock-purchases/payments/bulk",
               FakeResponse::json(R"({"paidCount":2,"totalPaid":0.3})"));
    const BulkPayResult result = await(provider->paySelected(QStringLiteral("CASH")));
    EXPECT_EQ(result.paidCount, 2);
    const auto sent = backend.requestsTo("POST", QStringLiteral("/stock-purchases/payments/bulk"));
    ASSERT_EQ(sent.size(), 1);
    // The ids go out in the order they were chosen, including "a", which is not on the page now
    // shown.
    EXPECT_EQ(sent[0].body, R"({"purchaseIds":["a","c"],"paymentMethod":"CASH"})");
    EXPECT_FALSE(provider->selecting());
    EXPECT_TRUE(provider->selection().isEmpty());
}

TEST_F(PurchasesProviderTest, AFailedPaymentKeepsTheSelectionAndAStoreSwitchDropsIt)
{
    backend.on("GET", "/stock-purchases", FakeResponse::json(page({purchase("a", 3, 1)}, 1, 1)));
    auto provider = open();
    provider->startSelecting(QStringLiteral("a"));
    EXPECT_EQ(provider->selectedTotal(), 2);
    backend.on("POST", "/stock-purchases/payments/bulk",
               FakeResponse::error(400, QStringLiteral("X"), QStringLiteral("No")));
    // The error reaches the caller, yet the provider must be usable again: it is no longer paying,
    // and the selection is kept for another try.
    EXPECT_THROW(await(provider->paySelected(QStringLiteral("CASH"))), std::exception);
    EXPECT_FALSE(provider->paying());
    EXPECT_EQ(provider->selection().size(), 1);

    client.cache().clear(); // as a store switch does
    // The list is checked before settle(), while it is still empty. The backend goes on answering
    // with "a", so a finished reload would fill it again.
    provider->resetForStoreSwitch();
    EXPECT_FALSE(provider->selecting());
    EXPECT_TRUE(provider->selection().isEmpty());
    EXPECT_TRUE(provider->items().isEmpty());
    settle(*provider);
}

TEST_F(PurchasesProviderTest, AFailedReloadKeepsThePageAndAFailedFirstLoadSaysWhy)
{
    // The fault is set before open(), since building the provider already starts the first load.
    backend.fault(
        "GET", "/stock-purchases",
        Fault::answer(FakeResponse::error(500, QStringLiteral("X"), QStringLiteral("Down"))));
    auto provider = open(false);
    EXPECT_EQ(provider->error(), QStringLiteral("Down"));
    EXPECT_TRUE(backend.requestsTo("GET", QStringLiteral("/stock-purchases/summary")).isEmpty())
        << "no figures without the right to see them";

    backend.clearFaults();
    backend.on("GET", "/stock-purchases", FakeResponse::json(page({purchase("a", 3, 1)}, 1, 1)));
    await(provider->fetch());
    EXPECT_FALSE(provider->error());
    // Without this the reload could be answered from the cache and never meet the fault. With a
    // list already on show, the failure leaves both the rows and the empty error as they were.
    client.cache().clear();
    backend.fault(
        "GET", "/stock-purchases",
        Fault::answer(FakeResponse::error(500, QStringLiteral("X"), QStringLiteral("Down"))));
    await(provider->fetch());
    EXPECT_FALSE(provider->error());
    EXPECT_EQ(provider->items().size(), 1);
}

} // namespace

TEST_F(PurchasesProviderTest, TheListWithItsTotalAndTheThreeFiguresAreAskedTogether)
{
    backend.on("GET", "/stock-purchases", FakeResponse::json(page({}, 0, 1)));
    // Hanging requests stay unanswered, so they can be counted together. If the figures waited for
    // the list, the count would stop at 1 and not reach 5.
    backend.fault("GET", "/stock-purchases", Fault::hanging());
    backend.fault("GET", "/stock-purchases/summary", Fault::hanging());
    // Built directly and not with open(), which would wait for a load that cannot end while the
    // requests hang.
    PurchasesProvider provider(client, translator, clock, QStringLiteral("Asia/Dhaka"), true);
    // The page and the four summaries (range, today, month, overall) wait on the backend at once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return backend.hungRequests() == 5; }, 5000))
        << backend.hungRequests() << " asked at once";
    // The faults go first so that later requests are answered normally, and then the held ones are
    // let go.
    backend.clearFaults();
    backend.releaseHung();
    ASSERT_TRUE(QTest::qWaitFor([&] { return provider.loaded(); }, 5000));
    // Lets the summaries be answered too before the local provider is destroyed at the end of the
    // test.
    sendMarkerRequest(client);
}

TEST_F(PurchasesProviderTest, TheChosenPurchasesArePaidAtWhatTheyOweNow)
{
    backend.on("GET", "/stock-purchases",
               FakeResponse::json(page({purchase("a", 100, 60), purchase("b", 10, 0)}, 2, 1)));
    auto provider = open();
    provider->startSelecting(QStringLiteral("a"));
    provider->toggleSelected(QStringLiteral("b"));
    // "a" owes 100 - 60 = 40 and "b" owes 10, which makes 50.
    EXPECT_EQ(provider->selectedTotal(), 50);

    // Meanwhile more was paid on "a" and "b" was settled elsewhere.
    client.cache().clear();
    backend.on("GET", "/stock-purchases",
               FakeResponse::json(page({purchase("a", 100, 75), purchase("b", 10, 10)}, 2, 1)));
    await(provider->fetch());
    // The selection follows the reloaded rows and not the amounts seen when choosing: "a" now owes
    // 100 - 75 = 25, and "b" owes nothing and drops out.
    EXPECT_EQ(provider->selectedTotal(), 25);
    ASSERT_EQ(provider->selection().size(), 1) << "a settled purchase is no longer to pay";
    EXPECT_EQ(provider->selection().first().first, QStringLiteral("a"));
}
