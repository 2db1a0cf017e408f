/*
 * Checks the money arithmetic behind paying a purchase line by line. The allocation tests build a
 * PaymentAllocationProvider from lines and the purchase's own due, enter text or fill rows, then
 * read back totals, validity and, in the first test, the payload. The last test pins the helpers
 * for line totals, quantities, payment status and decimal parsing.
 */
#include "features/purchases/providers/payment_allocation_provider.h"
#include "features/purchases/utils/purchase_amounts.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// The line's due is total less paid: line("i1", 50, 10) can still take 40.
StockPurchaseItem line(const char *id, double total, double paid)
{
    StockPurchaseItem item;
    item.id = QString::fromLatin1(id);
    item.productName = item.id;
    item.total = total;
    item.paidAmount = paid;
    return item;
}

TEST(PaymentAllocation, EachAmountIsTakenToTheCentAndThePaymentIsTheirSum)
{
    const struct
    {
        const char *name;
        const char *first;
        const char *second;
        double total;
        bool valid;
        int sent;
    } cases[] = {
        {"two cents make the sum", "1.01", "1.01", 2.02, true, 2},
        {"a line's whole due", "40.00", "", 40, true, 1},
        {"above a line's due", "40.01", "", 40.01, false, 1},
        {"nothing typed", "", "", 0, false, 0},
        {"zero is left out", "0", "5", 5, true, 1},
        {"not a number counts nothing", "1.2.3", "5", 5, true, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The lines owe 40 and 60.5, which together make the purchase's due of 100.5, so only a
        // line's own due gets exceeded here.
        PaymentAllocationProvider allocation({line("i1", 50, 10), line("i2", 60.5, 0)}, 100.5);
        allocation.setText(QStringLiteral("i1"), QString::fromLatin1(c.first));
        allocation.setText(QStringLiteral("i2"), QString::fromLatin1(c.second));
        EXPECT_EQ(allocation.allocatedTotal(), c.total);
        EXPECT_EQ(allocation.isValid(), c.valid);
        const QList<PaymentAllocation> payload = allocation.toPayload();
        // An invalid allocation still yields its payload: 40.01 against a due of 40 gives one
        // entry. Blank, zero and unreadable amounts give none.
        ASSERT_EQ(payload.size(), c.sent);
        double sum = 0;
        for (const PaymentAllocation &each : payload)
            sum += each.amount;
        EXPECT_DOUBLE_EQ(sum, c.total) << "the payment is exactly what the lines get";
    }
}

TEST(PaymentAllocation, FillingALineBooksWhatItOwesAndSettledLinesTakeNothing)
{
    // i1 owes nothing, i2 owes 12.5 and i3 owes 3 - 1 = 2. Filling both gives 14.5, and reaching
    // the purchase's due is not exceeding it.
    PaymentAllocationProvider allocation(
        {line("i1", 10.1, 10.1), line("i2", 12.5, 0), line("i3", 3, 1)}, 14.5);
    EXPECT_TRUE(allocation.rows().at(0).isSettled());
    EXPECT_TRUE(allocation.canPickProducts());
    allocation.fillRow(QStringLiteral("i2"));
    EXPECT_EQ(allocation.rows().at(1).text, QStringLiteral("12.50"));
    allocation.fillRow(QStringLiteral("i3"));
    EXPECT_EQ(allocation.allocatedTotal(), 14.5);
    EXPECT_FALSE(allocation.exceedsHeaderDue());
}

// Lines each within their due may together pay more than the purchase owes: no valid payment,
// whoever asks.
TEST(PaymentAllocation, ATotalAboveThePurchasesDueIsNotValid)
{
    // 60.004 counts as 60.00, so the sum is 100 and fits; 60.01 makes 100.01 and does not.
    const struct
    {
        const char *first;
        const char *second;
        bool exceeds;
    } cases[] = {{"40", "60", false}, {"40", "60.004", false}, {"40", "60.01", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " + " + c.second);
        PaymentAllocationProvider allocation({line("i1", 50, 0), line("i2", 70, 0)}, 100);
        allocation.setText(QStringLiteral("i1"), QString::fromLatin1(c.first));
        allocation.setText(QStringLiteral("i2"), QString::fromLatin1(c.second));
        // The lines owe 50 and 70, so neither is over and only the purchase's due can decide the
        // validity.
        ASSERT_FALSE(allocation.hasRowError());
        EXPECT_EQ(allocation.exceedsHeaderDue(), c.exceeds);
        EXPECT_EQ(allocation.isValid(), !c.exceeds);
    }
}

TEST(PurchaseAmounts, LinesTotalsAndStatusAreJudgedToTheCent)
{
    EXPECT_EQ(purchaseLineTotal(3, 2.5), 7.5);
    EXPECT_EQ(purchaseLineTotal(0.3335, 3), 1.0) << "0.334 × 3 = 1.002, to the cent";
    EXPECT_EQ(purchaseLineTotal(1.5, 0.125), 0.19) << "0.1875 rounds half away from zero";
    EXPECT_EQ(toQuantity(1.23456), 1.235);
    // Both amounts are compared as cents: 0.004 is 0.00 and still unpaid, 9.996 is 10.00 and paid,
    // and 0.1 + 0.2 equals 0.3 despite its binary remainder.
    const struct
    {
        double total;
        double paid;
        const char *status;
    } cases[] = {
        {10, 0, "UNPAID"},     {10, 0.004, "UNPAID"}, {10, 9.996, "PAID"},
        {10, 9.99, "PARTIAL"}, {10, 12, "PAID"},      {0.1 + 0.2, 0.3, "PAID"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.paid);
        EXPECT_EQ(paymentStatusFor(c.total, c.paid), QString::fromLatin1(c.status));
    }
    // Unreadable text parses to 0 as a whole; the comma does not leave a 1 or a 15 behind.
    EXPECT_EQ(parseDecimal(QStringLiteral("1,5")), 0);
    EXPECT_EQ(parseDecimal(QStringLiteral("abc")), 0);
}

} // namespace
