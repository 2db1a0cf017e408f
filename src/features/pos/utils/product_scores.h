#pragma once

#include "domain/instant.h"
#include "domain/json.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

class Preferences;

// Product id to popularity score.
using ScoreMap = QHash<QString, double>;

// The till's popularity scores per store, in the preference "pos_product_scores": every sale adds
// one point to each product it holds, and a score halves every 14 days. Read and write failures
// are reported and never reach the user; an unreadable document counts as empty.
namespace ProductScores {

inline const QString kPreference = QStringLiteral("pos_product_scores");
inline constexpr double kHalfLifeDays = 14;
inline constexpr double kMinScore = 0.05;

// The store's scores decayed to `now`; empty for no store or a store without sales.
ScoreMap read(const Preferences &preferences, const std::optional<QString> &storeId, Instant now);

// One point for each distinct product of a sale, after decaying the store's scores to `now`.
// Other stores' entries are written back as they were read.
void recordSold(Preferences &preferences, const std::optional<QString> &storeId,
                const QStringList &productIds, Instant now);

// A stored store entry ({"at": ms, "s": {id: score}}) decayed to `nowMs`, scores below kMinScore
// left out; anything of the wrong kind counts as empty.
ScoreMap decay(const JsonValue &entry, qint64 nowMs);

} // namespace ProductScores

} // namespace corvanta
