#pragma once

#include "domain/json.h"

#include <QString>

#include <optional>

namespace corvanta {

struct Supplier
{
    QString id;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> notes;
    qint64 purchaseCount = 0;
    double totalPurchased = 0;
    double totalPaid = 0;
    double outstanding = 0;
    // The backend's text, not read as a date.
    std::optional<QString> lastPurchaseAt;

    static Supplier fromJson(const JsonObject &json);
};

// A product bought from a supplier.
struct SupplierProduct
{
    QString productId;
    QString productName;
    double lastUnitCost = 0;
    // The backend's text, not read as a date.
    QString lastPurchasedAt;
    qint64 timesBought = 0;

    static SupplierProduct fromJson(const JsonObject &json);
};

} // namespace corvanta
