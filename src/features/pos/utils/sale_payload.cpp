/*
 * Settles cash payments and builds the JSON object that describes a finished sale. The payment
 * method decides which details go in: cash received and change, or a transaction id. The change is
 * taken from the payment as given, so settleCash has to run before salePayload.
 */
#include "features/pos/utils/sale_payload.h"

#include "core/shop/money.h"

#include <cmath>

namespace corvanta {

namespace {

// Whole cents let amounts be compared and subtracted exactly, without binary fractions tipping the
// result.
qint64 cents(double amount)
{
    return qint64(std::llround(toMoney(amount) * 100));
}

JsonObject lineJson(const CartItem &line)
{
    JsonObject item;
    // Optional fields are left out when unset, not written as null.
    if (line.productId)
        item.insert(QStringLiteral("productId"), *line.productId);
    item.insert(QStringLiteral("productName"), line.productName);
    item.insert(QStringLiteral("quantity"), line.quantity);
    item.insert(QStringLiteral("unitPrice"), line.unitPrice);
    if (line.originalUnitPrice)
        item.insert(QStringLiteral("originalUnitPrice"), *line.originalUnitPrice);
    if (line.costPrice)
        item.insert(QStringLiteral("costPrice"), *line.costPrice);
    item.insert(QStringLiteral("taxRate"), line.taxRate);
    return item;
}

} // namespace

bool recordsCashReceived(const QString &method)
{
    return method == kCashTender || method == kCreditTender;
}

CashSettlement settleCash(double received, double total)
{
    // 20.00 received for 12.35 is 2000 - 1235 = 765 cents, so 7.65 change. Too little received
    // gives 0, not a negative amount.
    const qint64 over = cents(received) - cents(total);
    return {toMoney(received), over > 0 ? double(over) / 100 : 0};
}

bool coversTotal(double amount, double total)
{
    // An exact payment covers the total.
    return cents(amount) >= cents(total);
}

JsonObject salePayload(const QList<CartItem> &lines, double appliedDiscount, TaxMode taxMode,
                       const SalePayment &payment, Instant madeAt)
{
    JsonObject details;
    if (recordsCashReceived(payment.method)) {
        details.insert(QStringLiteral("cashReceived"), payment.cash.received);
        details.insert(QStringLiteral("change"), payment.cash.change);
    } else {
        details.insert(QStringLiteral("txnId"), payment.txnId);
    }
    // Items keep the order of the cart's lines.
    JsonArray items;
    for (const CartItem &line : lines)
        items.append(lineJson(line));

    JsonObject payload;
    payload.insert(QStringLiteral("paymentMethod"), payment.method);
    payload.insert(QStringLiteral("discount"), appliedDiscount);
    payload.insert(QStringLiteral("paymentDetails"), details);
    payload.insert(QStringLiteral("items"), items);
    payload.insert(QStringLiteral("taxMode"), taxModeWire(taxMode));
    payload.insert(QStringLiteral("createdAt"), isoUtcString(madeAt));
    if (payment.customerId)
        payload.insert(QStringLiteral("customerId"), *payment.customerId);
    return payload;
}

} // namespace corvanta
