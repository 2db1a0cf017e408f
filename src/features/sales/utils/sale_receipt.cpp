/*
 * Turns a recorded sale into the data for a receipt reprint, from the amounts stored with the sale
 * and without pricing it again. recordedSaleReceipt copies the totals, lines and payment and gets
 * the tax rows from recordedSaleTaxLines. Neither function keeps any state.
 */
#include "features/sales/utils/sale_receipt.h"

#include "core/shop/sale_tax.h"

#include <cmath>
#include <map>

namespace corvanta {

namespace {

// To the cent, halves away from zero.
double cents(double amount)
{
    return std::round(amount * 100) / 100;
}

} // namespace

QList<TaxBreakdownRow> recordedSaleTaxLines(const Sale &sale)
{
    if (parseTaxMode(JsonValue(sale.taxMode)) == TaxMode::none || !sale.items)
        return {};
    std::map<double, double> taxByRate; // ascending by rate
    for (const SaleItem &item : *sale.items) {
        // One NaN or infinite amount would spoil the whole sum of its rate, and a rate above 0
        // keeps the division below valid.
        if (item.taxRate > 0 && item.taxAmount != 0 && std::isfinite(item.taxAmount))
            taxByRate[item.taxRate] += item.taxAmount;
    }
    QList<TaxBreakdownRow> rows;
    // Rounds after adding up, so fractions of a cent count: two line taxes of 1.004 at rate 20
    // give tax 2.01 and taxable 10.04.
    for (const auto &[rate, tax] : taxByRate)
        rows.append({.rate = rate, .taxable = cents(tax * 100 / rate), .tax = cents(tax)});
    return rows;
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
    // For other payments, received cash and change keep their defaults.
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
