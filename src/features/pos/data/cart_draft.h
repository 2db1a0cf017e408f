#pragma once

#include "domain/instant.h"
#include "domain/json.h"
#include "features/pos/utils/parked_cart.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// The till's open carts as the preference "pos_cart_draft" keeps them between two openings of
// the sale screen, for one store and for a limited time.
namespace CartDraft {

inline const QString kPreference = QStringLiteral("pos_cart_draft");
inline constexpr std::chrono::hours kMaxAge{12};

// The document's text: the store, the time of writing, the active cart and every open cart in
// tab order.
QByteArray write(const std::optional<QString> &storeId, Instant savedAt,
                 const QString &activeCartId, const QList<OpenCart> &carts);

// The carts of a decoded document in their order; a repeated id keeps its first position and its
// last value. A document of the older single-cart form gives one cart under `currentCartId`.
// Carts without a creation time get `nowMs`. Throws MalformedResponseException for a value of the
// wrong kind and for a line that cannot be read.
QList<OpenCart> readCarts(const JsonObject &document, const QString &currentCartId, qint64 nowMs);

} // namespace CartDraft

} // namespace corvanta
