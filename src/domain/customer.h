#pragma once

#include "domain/instant.h"
#include "domain/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

struct Customer
{
    QString id;
    QString storeId;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> address;
    // Open credit: positive while the customer owes the shop.
    double totalDue = 0;
    Instant createdAt;
    Instant updatedAt;

    static Customer fromJson(const JsonObject &json);
    JsonObject toJson() const;
};

// The customer list's header figures.
struct CustomerStats
{
    qint64 totalCustomers = 0;
    qint64 customersWithDue = 0;
    double totalDue = 0;

    static CustomerStats fromJson(const JsonObject &json);
};

namespace ledger {

// One row of a customer's credit ledger; the activity feed has a row of its own.
struct CustomerTransaction
{
    // "CREDIT" for a credit sale, "PAYMENT" for money received.
    QString type;
    double amount = 0;
    // A tender code.
    QString paymentMethod;
    // The backend's text, not read as a date.
    QString createdAt;
    std::optional<QString> userName;

    static CustomerTransaction fromJson(const JsonObject &json);
    // A ledger arrives as a bare array of rows; anything else in it fails the whole ledger.
    static QList<CustomerTransaction> listFromJson(const JsonValue &rows);
};

} // namespace ledger

} // namespace corvanta
