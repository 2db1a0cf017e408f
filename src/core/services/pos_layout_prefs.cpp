/*
 * Keeps the till arrangement in the device's preferences and checks values both when reading and
 * when writing. The three named choices share knownOr and setIfKnown, each passing its own check
 * function: a stored text that fails the check reads as the default, and a new one that fails is
 * dropped without a write or a signal. The cart width is a number with checks of its own, and
 * storing it leaves the revision alone.
 */
#include "core/services/pos_layout_prefs.h"

#include "core/platform/preferences.h"
#include "core/services/pos_layout.h"

#include <cmath>

namespace corvanta {

namespace {

const QString kLayoutKey = QStringLiteral("pos_layout");
const QString kMobileLayoutKey = QStringLiteral("mobile_layout");
const QString kMobileViewKey = QStringLiteral("pos_mobile_view");
const QString kCartWidthKey = QStringLiteral("pos_cart_width");

// Needed because knownOr and setIfKnown take a plain function on a QString, while isPosLayout
// takes a QVariant.
bool isLayout(const QString &id)
{
    return isPosLayout(id);
}

bool isPhoneLayout(const QString &id)
{
    return isMobileLayout(id);
}

bool isMobileView(const QString &view)
{
    return view == QLatin1String("grid") || view == QLatin1String("list");
}

} // namespace

PosLayoutPrefs::PosLayoutPrefs(Preferences &preferences, QObject *parent)
    : QObject(parent)
    , _preferences(preferences)
{}

QString PosLayoutPrefs::layout() const
{
    return knownOr(kLayoutKey, isLayout, QStringLiteral("grid"));
}

void PosLayoutPrefs::setLayout(const QString &id)
{
    setIfKnown(kLayoutKey, id, isLayout);
}

QString PosLayoutPrefs::mobileLayout() const
{
    return knownOr(kMobileLayoutKey, isPhoneLayout, QStringLiteral("bar"));
}

void PosLayoutPrefs::setMobileLayout(const QString &id)
{
    setIfKnown(kMobileLayoutKey, id, isPhoneLayout);
}

QString PosLayoutPrefs::mobileView() const
{
    return knownOr(kMobileViewKey, isMobileView, QStringLiteral("grid"));
}

void PosLayoutPrefs::setMobileView(const QString &view)
{
    setIfKnown(kMobileViewKey, view, isMobileView);
}

double PosLayoutPrefs::cartWidth() const
{
    const double width = _preferences.getDouble(kCartWidthKey).value_or(0);
    return std::isfinite(width) && width > 0 ? width : 0;
}

void PosLayoutPrefs::setCartWidth(double width)
{
    if (std::isfinite(width) && width >= 0)
        _preferences.setDouble(kCartWidthKey, width);
}

QString PosLayoutPrefs::knownOr(const QString &key, bool (*isKnown)(const QString &),
                                const QString &fallback) const
{
    const auto stored = _preferences.getString(key);
    return stored && isKnown(*stored) ? *stored : fallback;
}

void PosLayoutPrefs::setIfKnown(const QString &key, const QString &value,
                                bool (*isKnown)(const QString &))
{
    if (!isKnown(value))
        return;
    _preferences.setString(key, value);
    // Raised before the signal, so that a slot called by it already sees the new revision. Setting
    // the current value again counts as a change too.
    ++_revision;
    Q_EMIT changed();
}

} // namespace corvanta
