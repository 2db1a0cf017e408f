#pragma once

#include "domain/json.h"

#include <QHashFunctions>
#include <QString>

#include <limits>
#include <optional>

namespace corvanta {

// The fields of a cart line that copyWith can replace; an empty field keeps the old value.
struct CartItemChanges
{
    std::optional<double> quantity = std::nullopt;
    std::optional<double> stock = std::nullopt;
    std::optional<bool> isLooseGood = std::nullopt;
    std::optional<double> taxRate = std::nullopt;
};

// One line of a till cart; the cart's drafts and held carts keep it as JSON.
struct CartItem
{
    QString lineId;
    // None for a quick-sale line without a catalogue product.
    std::optional<QString> productId;
    QString productName;
    std::optional<QString> imageUrl;
    double unitPrice = 0;
    // The price before a change made on this line.
    std::optional<double> originalUnitPrice;
    std::optional<double> costPrice;
    double quantity = 0;
    // Positive infinity when no stock limit is known.
    double stock = std::numeric_limits<double>::infinity();
    QString unit;
    bool isLooseGood = false;
    double taxRate = 0;

    // How far the quantity goes beyond a known stock, to 3 places; 0 when it does not.
    double overstock() const;

    CartItem copyWith(const CartItemChanges &changes) const;

    static CartItem fromJson(const JsonObject &json);
    // A stock that is not a finite number is written as null and reads back as no limit.
    JsonObject toJson() const;

    // Numeric comparison: a line holding a not-a-number value equals no line.
    friend bool operator==(const CartItem &, const CartItem &) = default;
};

size_t qHash(const CartItem &item, size_t seed = 0);

} // namespace corvanta
