/*
 * Reads stock purchases, their lines, payments and totals from backend JSON, and works out what is
 * still owed. StockPurchaseDetail::fromJson reads the header, the lines and the payments from one
 * object, and each payment reads its own allocations. Differences are rounded to cents after the
 * subtraction, so tiny binary remainders do not show up as debt.
 */
#include "domain/stock_purchase.h"

#include "domain/cents.h"
#include "domain/json_reader.h"
#include "domain/read_each.h"

#include <algorithm>

namespace corvanta {

namespace {

double centsNotBelowZero(double amount)
{
    // An overpaid 40 - 45 gives -5, which is raised to 0.
    return std::max(roundCentsAsWritten(amount), 0.0);
}

} // namespace

double StockPurchase::outstanding() const
{
    // Not limited at 0, unlike a line's due: 100 with 120 paid gives -20.
    return roundCentsAsWritten(totalAmount - paidAmount);
}

StockPurchase StockPurchase::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    StockPurchase purchase;
    purchase.id = str(json, "id");
    purchase.storeId = str(json, "storeId");
    purchase.userId = str(json, "userId");
    purchase.userName = strOrNull(json, "userName");
    purchase.vendorName = strOrNull(json, "vendorName");
    purchase.supplierId = strOrNull(json, "supplierId");
    purchase.invoiceNumber = strOrNull(json, "invoiceNumber");
    purchase.purchaseDate = str(json, "purchaseDate");
    purchase.totalAmount = dbl(json, "totalAmount", 0.0);
    // A purchase sent without these keys counts as an unpaid cash purchase.
    purchase.paymentMethod = str(json, "paymentMethod", QStringLiteral("CASH"));
    purchase.paymentStatus = str(json, "paymentStatus", QStringLiteral("UNPAID"));
    purchase.paidAmount = dbl(json, "paidAmount", 0.0);
    purchase.notes = strOrNull(json, "notes");
    purchase.createdAt = str(json, "createdAt");
    purchase.updatedAt = str(json, "updatedAt");
    return purchase;
}

double StockPurchaseItem::due() const
{
    return centsNotBelowZero(total - paidAmount);
}

bool StockPurchaseItem::isSettled() const
{
    // due is already in whole cents, so half a cent separates 0 from 0.01 without an exact
    // comparison of doubles. An overpaid line has a due of 0 and is settled too.
    return due() <= 0.005;
}

StockPurchaseItem StockPurchaseItem::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    StockPurchaseItem item;
    item.id = str(json, "id");
    str(json, "purchaseId");
    str(json, "productId");
    item.productName = str(json, "productName", QString());
    item.quantity = dbl(json, "quantity", 0.0);
    item.unitCost = dbl(json, "unitCost", 0.0);
    item.total = dbl(json, "total", 0.0);
    item.paidAmount = dbl(json, "paidAmount", 0.0);
    return item;
}

StockPurchasePaymentAllocation StockPurchasePaymentAllocation::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    str(json, "id");
    str(json, "paymentId");
    str(json, "purchaseItemId");
    StockPurchasePaymentAllocation allocation;
    allocation.productName = str(json, "productName", QString());
    allocation.amount = dbl(json, "amount", 0.0);
    return allocation;
}

StockPurchasePayment StockPurchasePayment::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    StockPurchasePayment payment;
    payment.id = str(json, "id");
    str(json, "purchaseId");
    payment.userName = strOrNull(json, "userName");
    payment.amount = dbl(json, "amount", 0.0);
    payment.paymentMethod = str(json, "paymentMethod", QStringLiteral("CASH"));
    payment.notes = strOrNull(json, "notes");
    const std::optional<QString> paidAt = strOrNull(json, "paidAt");
    payment.createdAt = str(json, "createdAt", QString());
    // createdAt must be read before this line because it stands in for a missing paidAt.
    payment.paidAt = paidAt.value_or(payment.createdAt);
    payment.allocations = readEach<StockPurchasePaymentAllocation>(objects(json, "allocations"));
    return payment;
}

double StockPurchaseDetail::unallocated() const
{
    // Sums the lines' own paid amounts, not the payments' allocations. With 100 paid, lines
    // carrying 60 and 30 leave 10, while lines carrying 70 and 40 leave 0.
    double carried = 0;
    for (const StockPurchaseItem &item : items)
        carried += item.paidAmount;
    return centsNotBelowZero(paidAmount - carried);
}

StockPurchaseDetail StockPurchaseDetail::fromJson(const JsonObject &json)
{
    StockPurchaseDetail detail;
    // The cast assigns just the header part, since the base reader returns a plain StockPurchase;
    // lines and payments are filled in afterwards.
    static_cast<StockPurchase &>(detail) = StockPurchase::fromJson(json);
    detail.items = readEach<StockPurchaseItem>(JsonReader::objects(json, "items"));
    detail.payments = readEach<StockPurchasePayment>(JsonReader::objects(json, "payments"));
    return detail;
}

StockPurchaseSummary StockPurchaseSummary::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    StockPurchaseSummary summary;
    summary.total = dbl(json, "total", 0.0);
    dbl(json, "paidTotal", 0.0);
    // Taken as sent, not worked out from the total and the paidTotal read above.
    summary.outstandingTotal = dbl(json, "outstandingTotal", 0.0);
    summary.count = integer(json, "count", 0);
    return summary;
}

} // namespace corvanta
