#pragma once

#include "domain/instant.h"
#include "domain/json.h"

#include <QString>

#include <optional>

namespace corvanta {

// The catalogue record. The offline catalogue keeps exactly its JSON. Deliberately without value
// equality: two reads of one product are two records.
struct Product
{
    QString id;
    QString storeId;
    QString name;
    QString sku;
    std::optional<QString> barcode;
    std::optional<QString> category;
    std::optional<QString> brand;
    double costPrice = 0;
    double sellingPrice = 0;
    std::optional<double> promoPrice;
    std::optional<Instant> promoStartsAt;
    std::optional<Instant> promoEndsAt;
    // Fractional for loose goods.
    double stock = 0;
    qint64 lowStockThreshold = 0;
    // A unit code.
    QString unit;
    bool isActive = false;
    Instant createdAt;
    Instant updatedAt;
    bool isCustomBarcode = false;
    bool isLooseGood = false;
    // Percent; none means the shop's default rate.
    std::optional<double> taxRate;
    std::optional<QString> imageUrl;

    Product withStock(double newStock) const;

    static Product fromJson(const JsonObject &json);
    // Every key, always present, in reading order; fromJson gives the same values back.
    JsonObject toJson() const;
};

enum class PromoStatus { none, scheduled, active, expired };

// A promotion as a product carries it or as the promotions screen edits it.
struct PromoTerms
{
    std::optional<double> promoPrice;
    double sellingPrice = 0;
    std::optional<Instant> startsAt;
    std::optional<Instant> endsAt;
};

// The state of a promotion at `now`, the shop's wall clock carried as a UTC value. Only a price
// above 0 and below the selling price makes a promotion; both bounds count as active.
PromoStatus promoStatus(const PromoTerms &terms, Instant now);

} // namespace corvanta
