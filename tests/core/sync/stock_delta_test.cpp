/*
 * Checks two calculations on queued writes: the stock change that one payload causes, and the
 * takings and credit due summed over outbox rows. Both work on JSON that may be malformed, and
 * parts they cannot use add nothing instead of failing. Inputs are short JSON texts, turned into
 * payloads or outbox rows by the two helpers.
 */
#include "core/sync/stock_delta.h"
#include "support/queued_takings_from.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

JsonObject json(const char *text)
{
    return parseJson(QByteArray(text)).toMap();
}

OutboxData saleRow(double total, const char *payload, Instant createdAt = Instant{})
{
    OutboxData row;
    row.totalAmount = total;
    row.payloadJson = QString::fromUtf8(payload);
    row.createdAt = createdAt;
    return row;
}

} // namespace

TEST(StockDelta, SumsLinesPerProductWithTheKindsSign)
{
    // Product "a" adds up to 2 + 1.5 = 3.5 and "c" to 0.25. The other entries are skipped: a
    // quantity given as text, a product id that is missing, empty or a number, and an entry that
    // is no object.
    const JsonObject payload = json(R"({"items":[
        {"productId":"a","quantity":2},{"productId":"a","quantity":1.5},
        {"productId":"b","quantity":"3"},{"quantity":1},{"productId":"","quantity":1},
        {"productId":7,"quantity":1},"x",{"productId":"c","quantity":0.25}]})");
    const auto sale = stockDeltaForPayload(QStringLiteral("sale"), payload, QStringLiteral("s1"));
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->storeId, QStringLiteral("s1"));
    EXPECT_EQ(sale->changes,
              (QHash<QString, double>{{QStringLiteral("a"), -3.5}, {QStringLiteral("c"), -0.25}}));

    const auto purchase = stockDeltaForPayload(QStringLiteral("purchase"), payload, QString());
    EXPECT_EQ(purchase->changes,
              (QHash<QString, double>{{QStringLiteral("a"), 3.5}, {QStringLiteral("c"), 0.25}}));
}

TEST(StockDelta, KindsWithoutLines)
{
    const JsonObject lines = json(R"({"items":[{"productId":"a","quantity":2}]})");
    const auto noItems = stockDeltaForPayload(QStringLiteral("sale"), json("{}"), QString());
    ASSERT_TRUE(noItems);
    EXPECT_TRUE(noItems->changes.isEmpty());
    const auto notAList =
        stockDeltaForPayload(QStringLiteral("sale"), json(R"({"items":{}})"), QString());
    ASSERT_TRUE(notAList);
    EXPECT_TRUE(notAList->changes.isEmpty());
    // An expense ignores item lines even when the payload has them.
    const auto expense = stockDeltaForPayload(QStringLiteral("expense"), lines, QString());
    ASSERT_TRUE(expense);
    EXPECT_TRUE(expense->changes.isEmpty());
    // An unknown kind gives no delta at all, unlike a known kind without lines, which gives an
    // empty one.
    EXPECT_FALSE(stockDeltaForPayload(QStringLiteral("refund"), lines, QString()));
}

TEST(QueuedTakings, CreditDueOfEachSale)
{
    // Credit due is the total less the cash received, never below 0, and needs CREDIT with a
    // customer. So 100 - 30 leaves 70, and 150 received leaves 0. Cash given as text is ignored,
    // which leaves the full 100.
    const struct
    {
        const char *payload;
        double due;
    } cases[] = {
        {R"({"paymentMethod":"CREDIT","customerId":"c1","paymentDetails":{"cashReceived":30}})",
         70},
        {R"({"paymentMethod":"CREDIT","customerId":"c1","paymentDetails":{"cashReceived":150}})",
         0},
        {R"({"paymentMethod":"CREDIT","customerId":"c1","paymentDetails":{"cashReceived":"30"}})",
         100},
        {R"({"paymentMethod":"CREDIT","customerId":"c1"})", 100},
        {R"({"paymentMethod":"CREDIT","paymentDetails":{"cashReceived":30}})", 0},
        {R"({"paymentMethod":"CREDIT","customerId":"","paymentDetails":{"cashReceived":30}})", 0},
        {R"({"paymentMethod":"CASH","customerId":"c1"})", 0},
        {R"([1,2])", 0},
        {"not json", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payload);
        // The row's default time equals the start passed here, so it counts. Even an unreadable
        // payload adds its sale and its total; just the credit is 0.
        const QueuedTakings takings = queuedTakingsFrom({saleRow(100, c.payload)}, Instant{});
        EXPECT_EQ(takings, (QueuedTakings{1, 100, c.due}));
    }
}

TEST(QueuedTakings, CountsRowsFromTheGivenTimeOn)
{
    const Instant since = Instant(std::chrono::seconds(1000));
    const QList<OutboxData> rows = {
        saleRow(10, "{}", since - std::chrono::seconds(1)),
        saleRow(20, "{}", since),
        saleRow(2.5, R"({"paymentMethod":"CREDIT","customerId":"c"})",
                since + std::chrono::hours(1)),
    };
    // The start itself is included: 20 + 2.5 = 22.5 from two rows, while the 10 from a second
    // earlier is left out.
    EXPECT_EQ(queuedTakingsFrom(rows, since), (QueuedTakings{2, 22.5, 2.5}));
    // Equal values must hash alike, or lookups in a hashed container would miss them.
    EXPECT_EQ(qHash(QueuedTakings{2, 22.5, 2.5}), qHash(queuedTakingsFrom(rows, since)));
}
