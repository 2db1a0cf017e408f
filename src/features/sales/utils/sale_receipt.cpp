#include "features/sales/utils/sale_receipt.h"

#include "core/shop/sale_tax.h"

namespace corvanta {

QList<TaxBreakdownRow> recordedSaleTaxLines(const Sale &sale)
{
    const TaxMode mode = parseTaxMode(JsonValue(sale.taxMode));
    if (mode == TaxMode::none || !sale.items)
        return {};
    QList<TaxLineInput> lines;
    lines.reserve(sale.items->size());
    for (const SaleItem &item : *sale.items)
        lines.append({item.unitPrice, item.quantity, item.taxRate});
    return computeSaleTax(lines, mode, sale.discount).breakdown;
}

ReceiptData recordedSaleReceipt(const Sale &sale, const RecordedReceiptInput &input)
{
    ReceiptData data;
    data.receiptNumber = sale.receiptNumber;
    data.shopName = input.store ? input.store->name : QStringLiteral("CORVANTA");
    if (input.store) {
        if (input.store->address && !input.store->address->isEmpty())
            data.shopAddress = input.store->address;
        if (input.store->phone && !input.store->phone->isEmpty())
            data.shopPhone = input.store->phone;
    }
    for (const SaleItem &item : sale.items.value_or(QList<SaleItem>{}))
        data.items.append(
            {item.productName, item.quantity, item.unitPrice, item.originalUnitPrice});
    data.subtotal = sale.subtotal;
    data.discount = sale.discount;
    data.total = sale.total;
    data.paymentMethod = input.methodLabel;
    if (const CashPayment *cash = sale.paymentDetails.as<CashPayment>()) {
        data.cashReceived = cash->cashReceived;
        data.change = cash->change;
    }
    data.dateText = input.dateText;
    data.taxMode = parseTaxMode(JsonValue(sale.taxMode));
    if (input.tax) {
        data.taxLabel = input.tax->label;
        data.taxIdLabel = input.tax->idLabel;
        data.taxId = input.tax->taxId;
    }
    data.taxLines = recordedSaleTaxLines(sale);
    return data;
}

} // namespace corvanta
