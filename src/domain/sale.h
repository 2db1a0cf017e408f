#pragma once

#include "domain/instant.h"
#include "domain/json.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace corvanta {

// No payment details were recorded.
struct NoPaymentDetails
{
    friend bool operator==(const NoPaymentDetails &, const NoPaymentDetails &) = default;
};

// A wallet or bank transfer, with its transaction id (never empty).
struct TransferPayment
{
    QString txnId;
    friend bool operator==(const TransferPayment &, const TransferPayment &) = default;
};

struct CashPayment
{
    std::optional<double> cashReceived;
    std::optional<double> change;
    friend bool operator==(const CashPayment &, const CashPayment &) = default;
};

// What was recorded about how a sale was paid: exactly one of the three kinds.
struct PaymentDetails
{
    std::variant<NoPaymentDetails, TransferPayment, CashPayment> kind;

    template <typename Kind>
    const Kind *as() const
    {
        return std::get_if<Kind>(&kind);
    }

    // A transaction id wins over cash amounts; the mere presence of a cash key, even null,
    // makes a cash payment.
    static PaymentDetails fromJson(const std::optional<JsonObject> &json);

    friend bool operator==(const PaymentDetails &, const PaymentDetails &) = default;
};

// One line of a recorded sale.
struct SaleItem
{
    QString productName;
    double quantity = 0;
    double unitPrice = 0;
    std::optional<double> originalUnitPrice;
    double total = 0;
    double taxRate = 0;
    double taxAmount = 0;

    static SaleItem fromJson(const JsonObject &json);
};

// A recorded sale as the backend returns it. A reprint's tax comes from the lines' stored tax
// amounts, as the till charged them.
struct Sale
{
    QString id;
    std::optional<QString> userName;
    QString receiptNumber;
    double subtotal = 0;
    double discount = 0;
    double total = 0;
    // "none", "inclusive" or "exclusive" as sent.
    QString taxMode;
    // A tender code.
    QString paymentMethod;
    PaymentDetails paymentDetails;
    QString status;
    Instant createdAt;
    // None when the backend sent no lines.
    std::optional<QList<SaleItem>> items;

    bool isVoided() const { return status == u"VOIDED"; }

    static Sale fromJson(const JsonObject &json);
};

} // namespace corvanta
