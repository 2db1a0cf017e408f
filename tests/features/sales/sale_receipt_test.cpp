/*
 * Checks how a recorded sale becomes a receipt: its tax lines per rate, then the shop and payment
 * fields. Two builders make sales in memory, so no backend or widget takes part, and each test
 * compares the result with figures worked out by hand.
 */
#include "core/shop/sale_tax.h"
#include "features/sales/utils/sale_receipt.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// The stored tax is passed in rather than worked out from price and rate, so a case can make the
// two disagree.
SaleItem line(double unitPrice, double quantity, double rate, double storedTax)
{
    SaleItem item;
    item.productName = QStringLiteral("Tea");
    item.unitPrice = unitPrice;
    item.quantity = quantity;
    item.total = unitPrice * quantity;
    item.taxRate = rate;
    item.taxAmount = storedTax;
    return item;
}

Sale saleOf(QString mode, QList<SaleItem> items, double discount = 0)
{
    Sale sale;
    sale.id = QStringLiteral("s-1");
    sale.receiptNumber = QStringLiteral("R-000001");
    sale.taxMode = std::move(mode);
    sale.items = std::move(items);
    sale.discount = discount;
    return sale;
}

TEST(SaleReceiptTest, TaxPerRateAddsUpTheStoredLineTaxAmounts)
{
    // The stored amounts are what the till charged; the prices would give other figures.
    const QList<SaleItem> items{line(52.5, 1, 5, 2.5), line(26.25, 1, 5, 1.25), line(10, 3, 15, 0),
                                line(8, 1, 0, 0.4)};
    // The taxable amount follows from the summed tax and the rate: 2.5 + 1.25 = 3.75 at 5% gives
    // 3.75 * 100 / 5 = 75. A tax of 0.01 at 15% gives 0.0667, rounded to 0.07. Modes match by
    // exact case, so INCLUSIVE yields no rows.
    const struct
    {
        const char *name;
        QString mode;
        QList<SaleItem> items;
        QList<TaxBreakdownRow> rows;
    } cases[] = {
        {"one rate; a line taxed 0 and a line at rate 0 left out",
         QStringLiteral("inclusive"),
         items,
         {{.rate = 5, .taxable = 75, .tax = 3.75}}},
        {"exclusive alike, rates ascending",
         QStringLiteral("exclusive"),
         {line(10, 1, 15, 1.5), line(40, 1, 7.5, 3), line(20, 1, 15, 3)},
         {{.rate = 7.5, .taxable = 40, .tax = 3}, {.rate = 15, .taxable = 30, .tax = 4.5}}},
        {"taxable rounded to the cent",
         QStringLiteral("inclusive"),
         {line(1, 1, 15, 0.01)},
         {{.rate = 15, .taxable = 0.07, .tax = 0.01}}},
        {"a negative stored tax is kept",
         QStringLiteral("inclusive"),
         {line(10, -1, 10, -1)},
         {{.rate = 10, .taxable = -10, .tax = -1}}},
        {"none", QStringLiteral("none"), items, {}},
        {"empty mode", QString(), items, {}},
        {"unknown mode", QStringLiteral("INCLUSIVE"), items, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The discount of 7.75 is on every case's sale and must leave the expected rows untouched.
        EXPECT_EQ(recordedSaleTaxLines(saleOf(c.mode, c.items, 7.75)), c.rows);
    }
}

TEST(SaleReceiptTest, AStoreMissingFromTheUsersStoresPrintsAsTheBrand)
{
    Sale sale = saleOf(QStringLiteral("none"), {line(10, 2, 0, 0)});
    sale.paymentDetails.kind = CashPayment{.cashReceived = 50, .change = std::nullopt};
    // The input's store stays unset here, which is what brings up the brand name and leaves out
    // address and phone.
    RecordedReceiptInput input;
    input.methodLabel = QStringLiteral("Cash");
    const ReceiptData data = recordedSaleReceipt(sale, input);
    EXPECT_EQ(data.shopName, QStringLiteral("CORVANTA"));
    EXPECT_FALSE(data.shopAddress || data.shopPhone);
    EXPECT_EQ(data.cashReceived, 50);
    EXPECT_EQ(data.items.size(), 1);
    EXPECT_EQ(data.receiptNumber, QStringLiteral("R-000001"));

    // The same sale now holds a transfer in place of the cash payment, so the cash received and
    // change must be gone from the second receipt.
    sale.paymentDetails.kind = TransferPayment{.txnId = QStringLiteral("T1")};
    StoreInfo store;
    store.id = QStringLiteral("s1");
    store.name = QStringLiteral("Main");
    // An empty address must come out as no address at all, while the phone beside it is kept.
    store.address = QString();
    store.phone = QStringLiteral("+880");
    input.store = store;
    const ReceiptData transfer = recordedSaleReceipt(sale, input);
    EXPECT_EQ(transfer.shopName, QStringLiteral("Main"));
    EXPECT_FALSE(transfer.shopAddress);
    EXPECT_EQ(transfer.shopPhone, QStringLiteral("+880"));
    EXPECT_FALSE(transfer.cashReceived || transfer.change);
}

} // namespace
