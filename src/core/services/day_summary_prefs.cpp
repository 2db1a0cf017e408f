/*
 * Stores the day summary's settings and the last seen date straight in the preferences, so each
 * getter reads the current value. Every accepted write ends in announce(), which raises the
 * revision and notifies listeners.
 */
#include "core/services/day_summary_prefs.h"

#include "core/platform/preferences.h"
#include "core/shop/shop_time.h"

namespace corvanta {

namespace {

const QString kClosingTimeKey = QStringLiteral("day_summary_closing_time");
const QString kEnabledKey = QStringLiteral("day_summary_enabled");
const QString kSeenDateKey = QStringLiteral("day_summary_seen_date");

// Each store has its own seen date: store "7" uses "day_summary_seen_date_7", while no store or an
// empty id uses the bare key.
QString seenKey(const std::optional<QString> &storeId)
{
    if (!storeId || storeId->isEmpty())
        return kSeenDateKey;
    return kSeenDateKey + QLatin1Char('_') + *storeId;
}

} // namespace

DaySummaryPrefs::DaySummaryPrefs(Preferences &preferences, QObject *parent)
    : QObject(parent)
    , _preferences(preferences)
{}

QString DaySummaryPrefs::closingTime() const
{
    const auto stored = _preferences.getString(kClosingTimeKey);
    // A stored text that does not parse as a clock time falls back to the default.
    return parseClockTime(stored) ? *stored : kDefaultClosingTime;
}

void DaySummaryPrefs::setClosingTime(const QString &time)
{
    // An invalid time changes nothing and is not announced.
    if (!parseClockTime(time))
        return;
    _preferences.setString(kClosingTimeKey, time);
    announce();
}

bool DaySummaryPrefs::isEnabled() const
{
    return _preferences.getBool(kEnabledKey).value_or(true);
}

void DaySummaryPrefs::setEnabled(bool enabled)
{
    _preferences.setBool(kEnabledKey, enabled);
    announce();
}

std::optional<QString> DaySummaryPrefs::seenDate(const std::optional<QString> &storeId) const
{
    return _preferences.getString(seenKey(storeId));
}

void DaySummaryPrefs::markSeen(const QString &dateKey, const std::optional<QString> &storeId)
{
    _preferences.setString(seenKey(storeId), dateKey);
    announce();
}

void DaySummaryPrefs::clearSeen()
{
    for (const QString &key : _preferences.keys()) {
        // The prefix matches the bare key and those of all stores.
        if (key.startsWith(kSeenDateKey))
            _preferences.remove(key);
    }
    announce();
}

void DaySummaryPrefs::announce()
{
    // Raised before the signal, so listeners already see the new revision.
    ++_revision;
    Q_EMIT changed();
}

} // namespace corvanta
