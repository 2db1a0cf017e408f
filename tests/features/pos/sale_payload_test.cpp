/*
 * Checks the figures and the JSON that a finished sale is sent with, and the date printed on its
 * receipt. settleCash and coversTotal work on amounts rounded to cents, and salePayload turns cart
 * lines, tender and moment into an object whose member order is part of the expected result.
 * Moments carry the shop's wall clock and are written out without any shift of time zone.
 */
#include "features/pos/utils/receipt_date.h"
#include "features/pos/utils/sale_payload.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

// The comparisons are exact, so a result has to be the double nearest to the cent value and not
// merely close to it. Cash that falls short, as with 50 for 99.99, gives a change of 0, never a
// negative one, and is reported by coversTotal.
TEST(SalePayload, CashAndChangeAreWholeCents)
{
    const struct
    {
        double received;
        double total;
        double wantReceived;
        double wantChange;
        bool covers;
    } cases[] = {
        {100, 99.99, 100, 0.01, true},  // 100 - 99.99 is 0.010000000000005116 in binary
        {0.3, 0.1 + 0.2, 0.3, 0, true}, // 0.1 + 0.2 is just above 0.3
        {12.3, 12.30, 12.3, 0, true},
        {50, 99.99, 50, 0, false},
        {12.346, 10, 12.35, 2.35, true}, // a typed third decimal is rounded like every amount
        {0, 0, 0, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.received << " for " << c.total);
        const CashSettlement cash = settleCash(c.received, c.total);
        EXPECT_EQ(cash.received, c.wantReceived);
        EXPECT_EQ(cash.change, c.wantChange);
        EXPECT_EQ(coversTotal(c.received, c.total), c.covers);
    }
}

// The line ids never reach the payload. A customer, a product id and the original and cost prices
// appear only when set.
TEST(SalePayload, MembersComeInWireOrderAndOptionalOnesOnlyWhenSet)
{
    CartItem product;
    product.lineId = QStringLiteral("l1");
    product.productId = QStringLiteral("p1");
    product.productName = QStringLiteral("Rice");
    product.unitPrice = 55;
    product.originalUnitPrice = 60;
    product.costPrice = 40;
    product.quantity = 1.25;
    product.taxRate = 5;
    // Leaves product id, original price, cost price and tax rate unset. The first three must be
    // missing from the JSON, while the tax rate is still written as 0.0.
    CartItem quick;
    quick.lineId = QStringLiteral("l2");
    quick.productName = QStringLiteral("Bag");
    quick.unitPrice = 2;
    quick.quantity = 1;

    // 23:59:58 on the shop's wall clock: the sale keeps its moment, and its day, whenever it is
    // sent.
    const Instant madeAt = instantFromUtcFields({2025, 3, 7, 23, 59, 58, 0});
    const JsonObject withCustomer =
        salePayload({product, quick}, 1.5, TaxMode::exclusive,
                    {kCreditTender, {20, 0}, QString(), QStringLiteral("c1")}, madeAt);
    // Comparing bytes instead of objects also fixes the order of members and the form of numbers,
    // such as 55.0 for 55.
    EXPECT_EQ(
        toJsonBytes(withCustomer),
        QByteArray(R"({"paymentMethod":"CREDIT","discount":1.5,)"
                   R"("paymentDetails":{"cashReceived":20.0,"change":0.0},"items":[)"
                   R"({"productId":"p1","productName":"Rice","quantity":1.25,"unitPrice":55.0,)"
                   R"("originalUnitPrice":60.0,"costPrice":40.0,"taxRate":5.0},)"
                   R"({"productName":"Bag","quantity":1.0,"unitPrice":2.0,"taxRate":0.0}],)"
                   R"("taxMode":"exclusive","createdAt":"2025-03-07T23:59:58.000Z",)"
                   R"("customerId":"c1"})"));

    // Without a cash settlement the payment details hold a transaction id instead, present even
    // when empty, and customerId is left out.
    const JsonObject wallet = salePayload({quick}, 0, TaxMode::none,
                                          {QStringLiteral("BKASH"), {}, QString(), {}}, madeAt);
    EXPECT_EQ(toJsonBytes(wallet),
              QByteArray(
                  R"({"paymentMethod":"BKASH","discount":0.0,"paymentDetails":{"txnId":""},)"
                  R"("items":[{"productName":"Bag","quantity":1.0,"unitPrice":2.0,"taxRate":0.0}],)"
                  R"("taxMode":"none","createdAt":"2025-03-07T23:59:58.000Z"})"));
}

// Hour 14 shows the difference between the 12-hour and the 24-hour clock, and day 7 in month 3
// shows a swapped day and month.
TEST(ReceiptDate, ShortDateThenTimeWithSecondsOnTheLanguagesClock)
{
    // 2025-03-07 14:05:09 on the shop's wall clock.
    const Instant at = instantFromUtcFields({2025, 3, 7, 14, 5, 9, 0});
    EXPECT_EQ(formatReceiptDate(QStringLiteral("en"), at), QStringLiteral("3/7/25, 2:05:09 PM"));
    EXPECT_EQ(formatReceiptDate(QStringLiteral("it"), at), QStringLiteral("07/03/25, 14:05:09"));
}
