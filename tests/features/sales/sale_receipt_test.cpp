#include "core/shop/sale_tax.h"
#include "features/sales/utils/sale_receipt.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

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

TEST(SaleReceiptTest, TaxPerRateIsTheTillsComputationOverTheStoredLines)
{
    // The stored tax amounts are deliberately wrong: the reprint never takes them.
    const QList<SaleItem> items{line(52.5, 1, 5, 9), line(26.25, 1, 5, 0), line(10, 3, 15, 0)};
    for (const TaxMode mode : {TaxMode::inclusive, TaxMode::exclusive}) {
        const Sale sale = saleOf(taxModeWire(mode), items, 7.75);
        QList<TaxLineInput> inputs;
        for (const SaleItem &item : items)
            inputs.append({item.unitPrice, item.quantity, item.taxRate});
        const QList<TaxBreakdownRow> expected = computeSaleTax(inputs, mode, 7.75).breakdown;
        ASSERT_EQ(expected.size(), 2);
        EXPECT_EQ(recordedSaleTaxLines(sale), expected);
    }
    const Sale undiscounted = saleOf(QStringLiteral("inclusive"), items.mid(0, 2));
    EXPECT_EQ(recordedSaleTaxLines(undiscounted),
              (QList<TaxBreakdownRow>{{.rate = 5, .taxable = 75, .tax = 3.75}}));
    for (const QString &mode : {QStringLiteral("none"), QString(), QStringLiteral("INCLUSIVE")})
        EXPECT_TRUE(recordedSaleTaxLines(saleOf(mode, items)).isEmpty());
}

TEST(SaleReceiptTest, AStoreMissingFromTheUsersStoresPrintsAsTheBrand)
{
    Sale sale = saleOf(QStringLiteral("none"), {line(10, 2, 0, 0)});
    sale.paymentDetails.kind = CashPayment{.cashReceived = 50, .change = std::nullopt};
    RecordedReceiptInput input;
    input.methodLabel = QStringLiteral("Cash");
    const ReceiptData data = recordedSaleReceipt(sale, input);
    EXPECT_EQ(data.shopName, QStringLiteral("CORVANTA"));
    EXPECT_FALSE(data.shopAddress || data.shopPhone);
    EXPECT_EQ(data.cashReceived, 50);
    EXPECT_EQ(data.items.size(), 1);
    EXPECT_EQ(data.receiptNumber, QStringLiteral("R-000001"));

    sale.paymentDetails.kind = TransferPayment{.txnId = QStringLiteral("T1")};
    StoreInfo store;
    store.id = QStringLiteral("s1");
    store.name = QStringLiteral("Main");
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
