/*
 * Keeps the scores as one JSON document with an entry per store, each holding its scores and the
 * single time they were last brought up to date. Reading decays an entry in memory and writes
 * nothing back. Recording a sale reads the whole document, decays one store's entry, adds the
 * points and writes everything again, so the other stores must be carried along.
 */
#include "features/pos/utils/product_scores.h"

#include "core/observability/error_reporter.h"
#include "core/platform/preferences.h"

#include <QSet>

#include <cmath>

namespace corvanta::ProductScores {

namespace {

constexpr double kDayMs = 86'400'000;
const QString kVersionKey = QStringLiteral("v");
const QString kStoresKey = QStringLiteral("stores");

qint64 toMs(Instant instant)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch())
        .count();
}

// The "stores" object of a document of version 1; anything else counts as empty.
JsonObject readAll(const Preferences &preferences)
{
    const std::optional<QString> text = preferences.getString(kPreference);
    if (!text || text->isEmpty())
        return {};
    try {
        const JsonValue document = parseJson(text->toUtf8());
        const JsonValue version = document.toMap().value(kVersionKey);
        const JsonValue stores = document.toMap().value(kStoresKey);
        if (!document.isMap() || !version.isInteger() || version.toInteger() != 1 ||
            !stores.isMap())
            return {};
        return stores.toMap();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("ProductScores.read"));
    }
    return {};
}

void writeAll(Preferences &preferences, const JsonObject &stores)
{
    JsonObject document;
    document.insert(kVersionKey, 1);
    document.insert(kStoresKey, stores);
    try {
        preferences.setString(kPreference, QString::fromUtf8(toJsonBytes(document)));
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("ProductScores.write"));
    }
}

} // namespace

ScoreMap decay(const JsonValue &entry, qint64 nowMs)
{
    ScoreMap scores;
    const JsonValue at = entry.toMap().value(QLatin1String("at"));
    const JsonValue stored = entry.toMap().value(QLatin1String("s"));
    if (!entry.isMap() || !at.isInteger() || !stored.isMap())
        return scores;
    // A clock set back would give a negative age and make scores grow; the clamp treats it as no
    // time passed.
    const double days = double(std::max<qint64>(0, nowMs - at.toInteger())) / kDayMs;
    // A score of 4 becomes 2 after 14 days and 1 after 28.
    const double factor = days == 0 ? 1 : std::pow(0.5, days / kHalfLifeDays);
    const JsonObject storedScores = stored.toMap();
    for (auto it = storedScores.cbegin(); it != storedScores.cend(); ++it) {
        const JsonValue &value = it.value();
        if (!it.key().isString() || !(value.isInteger() || value.isDouble()))
            continue;
        const double score = value.toDouble() * factor;
        // Dropping faded scores keeps the entry from growing with every product ever sold. A
        // single point falls below 0.05 between day 60 and day 61.
        if (score >= kMinScore)
            scores.insert(it.key().toString(), score);
    }
    return scores;
}

ScoreMap read(const Preferences &preferences, const std::optional<QString> &storeId, Instant now)
{
    if (!storeId || storeId->isEmpty())
        return {};
    return decay(readAll(preferences).value(*storeId), toMs(now));
}

void recordSold(Preferences &preferences, const std::optional<QString> &storeId,
                const QStringList &productIds, Instant now)
{
    if (!storeId || storeId->isEmpty() || productIds.isEmpty())
        return;
    const qint64 nowMs = toMs(now);
    JsonObject stores = readAll(preferences);
    // All scores of a store share one "at", so the old ones must be decayed to `now` before points
    // are added and the time is moved. Otherwise they would skip the decay since the last sale.
    ScoreMap scores = decay(stores.value(*storeId), nowMs);
    QSet<QString> counted;
    for (const QString &id : productIds) {
        if (id.isEmpty() || counted.contains(id))
            continue;
        counted.insert(id);
        // A product without a score starts from 0 here. The ids a, b, a add one point to a and one
        // to b.
        scores[id] += 1;
    }
    JsonObject scoresJson;
    for (auto it = scores.cbegin(); it != scores.cend(); ++it)
        scoresJson.insert(it.key(), it.value());
    JsonObject entry;
    entry.insert(QStringLiteral("at"), nowMs);
    entry.insert(QStringLiteral("s"), scoresJson);
    stores.insert(*storeId, entry);
    writeAll(preferences, stores);
}

} // namespace corvanta::ProductScores
