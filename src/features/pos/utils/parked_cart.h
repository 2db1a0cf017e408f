#pragma once

#include "domain/cart_item.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// A till cart as it waits in its tab, and as the draft keeps every open cart.
struct ParkedCart
{
    std::optional<QString> label = std::nullopt;
    // Milliseconds since the epoch.
    qint64 createdAt = 0;
    QList<CartItem> items{};
    double discount = 0;
    std::optional<QString> customerId = std::nullopt;

    friend bool operator==(const ParkedCart &, const ParkedCart &) = default;
};

// An open cart with its id, in tab order.
struct OpenCart
{
    QString id;
    ParkedCart cart;

    friend bool operator==(const OpenCart &, const OpenCart &) = default;
};

} // namespace corvanta
