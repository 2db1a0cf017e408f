#pragma once

#include "domain/json.h"
#include "domain/sale.h"

#include <QString>

#include <optional>
#include <variant>

namespace corvanta {

// A discount given on, or a void of, a sale.
struct SaleEvent
{
    QString id;
    QString receiptNumber;
    std::optional<QString> userName;
    QString type;
    double discount = 0;
    // Whole percent, halves rounded away from zero.
    qint64 discountPercent = 0;
    // The backend's text, not read as a date.
    QString createdAt;

    bool isVoid() const { return type == u"VOID"; }

    static SaleEvent fromJson(const JsonObject &json);
};

// A stock movement.
struct StockAdjustment
{
    QString productName;
    std::optional<QString> userName;
    QString type;
    double quantity = 0;
    std::optional<QString> reason;
    // The backend's text, not read as a date.
    QString createdAt;

    static StockAdjustment fromJson(const JsonObject &json);
};

namespace activity {

// A customer credit movement as the activity feed shows it; the customer ledger has a row of
// its own.
struct CustomerTransaction
{
    QString customerName;
    std::optional<QString> userName;
    QString type;
    double amount = 0;
    std::optional<QString> notes;
    // The backend's text, not read as a date.
    QString createdAt;

    bool isPayment() const { return type == u"PAYMENT"; }

    static CustomerTransaction fromJson(const JsonObject &json);
};

} // namespace activity

// One row of the activity feed: a sale, a stock movement or a customer credit movement.
struct ActivityFeedItem
{
    std::variant<Sale, StockAdjustment, activity::CustomerTransaction> entry;

    template <typename Entry>
    const Entry *as() const
    {
        return std::get_if<Entry>(&entry);
    }

    // Dispatches on "feedType", compared exactly: "sale", "adjustment" or "customer".
    static ActivityFeedItem fromJson(const JsonObject &json);
};

} // namespace corvanta
