#pragma once

#include "core/shop/sale_tax.h"
#include "domain/cart_item.h"
#include "domain/instant.h"
#include "domain/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

inline const QString kCashTender = QStringLiteral("CASH");
inline const QString kCreditTender = QStringLiteral("CREDIT");

// Cash and credit sales record what the customer handed over; the other tenders a transaction id.
bool recordsCashReceived(const QString &method);

// What was handed over and the change due, both in whole cents; no change below the total.
struct CashSettlement
{
    double received = 0;
    double change = 0;
};
CashSettlement settleCash(double received, double total);

// Whether `amount` covers `total`, compared in whole cents so that a typed "12.3" pays a total
// of 12.30 worked out in cents.
bool coversTotal(double amount, double total);

// How a sale was paid, as the checkout chose it.
struct SalePayment
{
    QString method;
    // For cash and credit sales.
    CashSettlement cash;
    // For the other tenders; may be empty.
    QString txnId;
    std::optional<QString> customerId;
};

// The body of a sale as the backend's "/sync" takes it, members in their wire order: the active
// cart's lines, the discount as the totals applied it, the tax mode, the moment the sale was made
// ("createdAt": the shop's wall-clock time, in the form the client writes all its times) and the
// payment. The moment travels with the sale, so that a sale sent later (offline, or after
// midnight) keeps its own time and shop day.
JsonObject salePayload(const QList<CartItem> &lines, double appliedDiscount, TaxMode taxMode,
                       const SalePayment &payment, Instant madeAt);

} // namespace corvanta
