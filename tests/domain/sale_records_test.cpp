/*
 * Reads sales, payment details, feed rows and sale events from JSON, and pins their defaults,
 * their optional parts and the message of each failure. A sale is read together with its nested
 * user, payment and lines, so a fault in any of the nested parts tested here fails the whole sale.
 * The feed picks the record type from the row's feedType and then hands the row to that type's
 * reader, whose failures come out unchanged. Status and type words are compared by case throughout
 * these tests.
 */
#include "domain/activity_records.h"
#include "domain/sale.h"

#include "support/qt_printers.h"
#include "support/record_fixtures.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

TEST(Sale, ReadsARecordedSale)
{
    // Amounts arrive both as numbers and as texts, as in "120.50", and must end up as the same
    // kind of double.
    const Sale sale = Sale::fromJson(object(R"({"id":"s1","storeId":"st","userId":"u",
        "user":{"name":"Rina"},"receiptNumber":"R-0042","subtotal":"120.50","discount":0.5,
        "total":120,"taxTotal":5.71,"taxMode":"inclusive","paymentMethod":"CASH",
        "paymentDetails":{"cashReceived":200,"change":80},"status":"VOIDED",
        "offlineSyncId":null,"createdAt":"2024-03-05T10:20:30.123456Z",
        "items":[{"id":"i1","productName":"Rice","quantity":2.5,"unitPrice":48.2,
                  "originalUnitPrice":50,"total":120.5,"taxRate":5,"taxAmount":5.71}]})"));
    // The name is taken from the nested user object, because this sale has no userName of its own.
    EXPECT_EQ(sale.userName, u"Rina");
    EXPECT_EQ(sale.receiptNumber, u"R-0042");
    EXPECT_EQ(sale.subtotal, 120.5);
    EXPECT_EQ(sale.taxMode, u"inclusive");
    EXPECT_EQ(sale.paymentDetails, (PaymentDetails{CashPayment{200.0, 80.0}}));
    EXPECT_TRUE(sale.isVoided());
    EXPECT_EQ(sale.createdAt, utc(2024, 3, 5, 10, 20, 30, 123456));
    // The items are optional, so both asserts have to hold before the first line is dereferenced.
    ASSERT_TRUE(sale.items);
    ASSERT_EQ(sale.items->size(), 1);
    const SaleItem &line = sale.items->first();
    EXPECT_EQ(line.productName, u"Rice");
    EXPECT_EQ(line.quantity, 2.5);
    EXPECT_EQ(line.originalUnitPrice, 50.0);
    EXPECT_EQ(line.taxAmount, 5.71);
}

TEST(Sale, FallbacksAndOptionalParts)
{
    // A sale needs no more than an id and a creation date. The items stay nullopt here, which is
    // different from the empty list in the next case: one was not sent, the other was sent without
    // lines.
    const Sale bare = Sale::fromJson(object(R"({"id":"s1","createdAt":"2024-03-05"})"));
    EXPECT_EQ(bare.items, std::nullopt);
    EXPECT_EQ(bare.userName, std::nullopt);
    EXPECT_EQ(bare.status, u"COMPLETED");
    EXPECT_FALSE(bare.isVoided());
    EXPECT_EQ(bare.taxMode, u"none");
    EXPECT_EQ(bare.paymentDetails, PaymentDetails{});

    // A userName on the sale wins over the nested user's name, so the result is Mita and not Rina.
    // The lower-case status does not count as voided.
    const Sale empty = Sale::fromJson(object(R"({"id":"s1","createdAt":"2024-03-05","items":[],
        "userName":"Mita","user":{"name":"Rina"},"status":"voided"})"));
    ASSERT_TRUE(empty.items);
    EXPECT_TRUE(empty.items->isEmpty());
    EXPECT_EQ(empty.userName, u"Mita");
    EXPECT_FALSE(empty.isVoided());

    const Sale nameless =
        Sale::fromJson(object(R"({"id":"s1","createdAt":"2024-03-05","user":{"id":"u1"}})"));
    // A user object without a name is no failure; it leaves the sale without a name.
    EXPECT_EQ(nameless.userName, std::nullopt);
}

TEST(Sale, MalformedValuesFailTheSale)
{
    // Several rows lack createdAt and still expect another field's message, so they also fix the
    // order of reading: {"id":"s1","storeId":5} must fail at storeId before the missing date is
    // noticed. Reading createdAt earlier would change those messages.
    const struct
    {
        const char *json;
        const char *want;
    } cases[] = {
        {R"({"createdAt":"2024-03-05"})", R"(missing "id" (want String))"},
        {R"({"id":"s1","storeId":5})", R"("storeId" is int, want String)"},
        {R"({"id":"s1","user":"Rina"})", R"("user" is String, want object)"},
        {R"({"id":"s1","user":{"name":5}})", R"("name" is int, want String?)"},
        {R"({"id":"s1","taxTotal":"n/a"})", R"("taxTotal" is String, want number)"},
        {R"({"id":"s1","paymentDetails":"cash"})", R"("paymentDetails" is String, want object)"},
        {R"({"id":"s1","paymentDetails":{"change":"lots"}})", R"("change" is String, want number)"},
        {R"({"id":"s1","offlineSyncId":12})", R"("offlineSyncId" is int, want String?)"},
        {R"({"id":"s1"})", R"(missing "createdAt" (want ISO-8601))"},
        {R"({"id":"s1","createdAt":"5 March"})", R"("createdAt" is String, want ISO-8601)"},
        {R"({"id":"s1","createdAt":"2024-03-05","items":[{"id":"i1"},3]})",
         R"("items" is int, want array of objects)"},
        {R"({"id":"s1","createdAt":"2024-03-05","items":[{"productName":"Rice"}]})",
         R"(missing "id" (want String))"},
        {R"({"id":"s1","createdAt":"2024-03-05","items":[{"id":"i1","costPrice":false}]})",
         R"("costPrice" is bool, want number)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(failureOf([&] { Sale::fromJson(object(c.json)); }), QString::fromUtf8(c.want));
    }
}

TEST(PaymentDetails, Kinds)
{
    // A txnId that is not empty makes a transfer, even next to cashReceived. Otherwise the mere
    // presence of cashReceived or change makes it cash, though its value is null, and with neither
    // there are no details. So {"txnId":"","cashReceived":null} passes over the empty id and
    // becomes cash without amounts, while the number 12345 becomes the id "12345".
    const struct
    {
        const char *json;
        PaymentDetails want;
    } cases[] = {
        {R"({"txnId":"","cashReceived":null})", {CashPayment{}}},
        {R"({"txnId":""})", {NoPaymentDetails{}}},
        {R"({})", {NoPaymentDetails{}}},
        {R"({"txnId":12345})", {TransferPayment{QStringLiteral("12345")}}},
        {R"({"txnId":"TX9","cashReceived":100})", {TransferPayment{QStringLiteral("TX9")}}},
        {R"({"change":null})", {CashPayment{}}},
        {R"({"cashReceived":"100","change":0})", {CashPayment{100.0, 0.0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(PaymentDetails::fromJson(object(c.json)), c.want);
    }
    // An absent details object equals the default, but a txnId of the wrong kind is a failure and
    // is not passed over as if it were empty.
    EXPECT_EQ(PaymentDetails::fromJson(std::nullopt), PaymentDetails{});
    EXPECT_EQ(failureOf([] { PaymentDetails::fromJson(object(R"({"txnId":true})")); }),
              u"\"txnId\" is bool, want String or number");
}

TEST(ActivityFeed, DispatchesOnTheExactFeedType)
{
    const ActivityFeedItem sale = ActivityFeedItem::fromJson(
        object(R"({"feedType":"sale","id":"s1","createdAt":"2024-03-05T10:00:00Z"})"));
    // The typed access yields something to dereference when the row is of that type, so it is
    // asserted first.
    ASSERT_TRUE(sale.as<Sale>());
    EXPECT_EQ(sale.as<Sale>()->id, u"s1");

    const ActivityFeedItem adjustment = ActivityFeedItem::fromJson(object(
        R"({"feedType":"adjustment","id":"a1","productName":"Rice","quantity":"-2.5",
            "reason":"damaged","createdAt":"2024-03-05 10:00"})"));
    ASSERT_TRUE(adjustment.as<StockAdjustment>());
    // The quantity arrives as a text and keeps its sign. The type falls back to "SALE" when the
    // row has none, and createdAt stays the text that was sent instead of becoming an instant as
    // it does for a sale.
    EXPECT_EQ(adjustment.as<StockAdjustment>()->quantity, -2.5);
    EXPECT_EQ(adjustment.as<StockAdjustment>()->type, u"SALE");
    EXPECT_EQ(adjustment.as<StockAdjustment>()->createdAt, u"2024-03-05 10:00");

    // This row has no createdAt and is still read, whereas a sale row without one fails below.
    const ActivityFeedItem customer = ActivityFeedItem::fromJson(
        object(R"({"feedType":"customer","id":"c1","customerName":"Karim","type":"PAYMENT",
                   "amount":500,"paymentMethod":"BKASH"})"));
    ASSERT_TRUE(customer.as<activity::CustomerTransaction>());
    EXPECT_TRUE(customer.as<activity::CustomerTransaction>()->isPayment());
    EXPECT_EQ(customer.as<activity::CustomerTransaction>()->amount, 500.0);

    // An empty or differently cased feedType is reported as unknown with its value quoted, while
    // an absent one is reported as a missing member. Once the type is known, the messages are
    // those of the record's own reader.
    const struct
    {
        const char *json;
        const char *want;
    } failures[] = {
        {R"({"feedType":"SALE","id":"s1"})", R"(activity feed row: unknown feedType "SALE")"},
        {R"({"feedType":"","id":"s1"})", R"(activity feed row: unknown feedType "")"},
        {R"({"id":"s1"})", R"(missing "feedType" (want String))"},
        {R"({"feedType":"sale","id":"s1"})", R"(missing "createdAt" (want ISO-8601))"},
        {R"({"feedType":"adjustment","id":"a1","userId":1})", R"("userId" is int, want String)"},
        {R"({"feedType":"customer","id":"c1","paymentMethod":2})",
         R"("paymentMethod" is int, want String)"},
    };
    for (const auto &c : failures) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(failureOf([&] { ActivityFeedItem::fromJson(object(c.json)); }),
                  QString::fromUtf8(c.want));
    }
}

TEST(ActivityFeed, SaleEventsRoundTheirPercentAwayFromZero)
{
    // Halves move away from zero, so 12.5 gives 13 and -12.5 gives -13. JsonReader::integer would
    // cut both to 12 and -12, so it cannot stand in for this rounding.
    const struct
    {
        const char *json;
        qint64 want;
    } cases[] = {
        {R"({"id":"e1","discountPercent":12.5})", 13},
        {R"({"id":"e1","discountPercent":-12.5})", -13},
        {R"({"id":"e1","discountPercent":"12.4"})", 12},
        {R"({"id":"e1"})", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(SaleEvent::fromJson(object(c.json)).discountPercent, c.want);
    }
    // A percent too large for 64 bits is refused with the wording of an integer read, instead of
    // being converted to some arbitrary number.
    EXPECT_EQ(
        failureOf([] { SaleEvent::fromJson(object(R"({"id":"e1","discountPercent":1e300})")); }),
        u"\"discountPercent\" is double, want integer");

    const SaleEvent event = SaleEvent::fromJson(object(R"({"id":"e1","type":"VOID"})"));
    EXPECT_TRUE(event.isVoid());
    EXPECT_FALSE(SaleEvent::fromJson(object(R"({"id":"e1","type":"void"})")).isVoid());
    // An event without a type counts as a discount, so a void has to be named explicitly and in
    // capitals.
    EXPECT_EQ(SaleEvent::fromJson(object(R"({"id":"e1"})")).type, u"DISCOUNT");
}
