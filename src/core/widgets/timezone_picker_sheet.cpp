/*
 * Fills a picker with time zone rows, rebuilt from the stored choices for each search text. Both
 * zone lists go through the same filter, headers are added only where they help to tell the groups
 * apart, and a click on a row emits selected() with its value.
 */
#include "core/widgets/timezone_picker_sheet.h"

#include "core/i18n/translator.h"
#include "core/theme/app_icons.h"

namespace corvanta {

namespace {

// The needle must already be in lower case, since only the id is lowered: "paris" finds
// "Europe/Paris", but "Paris" would not. An empty needle keeps the whole list.
QList<ShopTimeZone> matching(const QList<ShopTimeZone> &zones, const QString &needle)
{
    if (needle.isEmpty())
        return zones;
    QList<ShopTimeZone> shown;
    for (const ShopTimeZone &zone : zones)
        if (zone.id.toLower().contains(needle))
            shown.append(zone);
    return shown;
}

} // namespace

TimezonePickerSheet::TimezonePickerSheet(const Translator &translator, Choices choices,
                                         QWidget *parent)
    : PickerSheet(translator, translator.tr(QStringLiteral("settings.shopClock")),
                  translator.tr(QStringLiteral("Search timezone...")), parent)
    , _translator(translator)
    , _choices(std::move(choices))
{
    setObjectName(QStringLiteral("timezonePickerSheet"));
    // The first fill is done here because a virtual call from the base constructor would not reach
    // this override, and because showRows() needs _choices to be set.
    showRows(QString());
}

void TimezonePickerSheet::showRows(const QString &needle)
{
    // Old rows go first, or each new search would add its results below the previous ones.
    frame()->clearRows();
    const bool searching = !needle.isEmpty();
    const bool offerAuto = !searching && !_choices.autoZone.isEmpty();
    const QList<ShopTimeZone> countryZones = matching(_choices.countryZones, needle);
    const QList<ShopTimeZone> otherZones = matching(_choices.otherZones, needle);

    if (offerAuto) {
        frame()->addHeader(QStringLiteral("Recommended"));
        auto *row =
            new PickerRow({.glyph = AppIcons::schedule},
                          _translator.trParams(QStringLiteral("settings.shopClockAuto"),
                                               {{QStringLiteral("zone"), _choices.autoZone}}),
                          QStringLiteral("Automatic"), _choices.selectedZone.isEmpty());
        row->setObjectName(QStringLiteral("timezoneAuto"));
        connect(row, &PickerRow::clicked, this, [this] { Q_EMIT selected(QString()); });
        frame()->addRow(row);
    }
    if (!countryZones.isEmpty()) {
        // With no automatic row above and no search running, the country's zones open the list
        // without a header.
        if (offerAuto || searching)
            frame()->addHeader(searching ? QStringLiteral("Matching your country")
                                         : QStringLiteral("Other in your country"));
        for (const ShopTimeZone &zone : countryZones)
            addZoneRow(zone);
    }
    if (!otherZones.isEmpty()) {
        // The header is left out only when these zones are the sole content of an unsearched list.
        if (offerAuto || searching || !countryZones.isEmpty())
            frame()->addHeader(QStringLiteral("All Timezones"));
        for (const ShopTimeZone &zone : otherZones)
            addZoneRow(zone);
    }
    // An offered automatic row counts as content, so the notice stays away even if both zone lists
    // are empty.
    if (countryZones.isEmpty() && otherZones.isEmpty() && !offerAuto)
        frame()->addEmptyNotice(AppIcons::globe, QStringLiteral("No timezone found"));
}

void TimezonePickerSheet::addZoneRow(const ShopTimeZone &zone)
{
    auto *row =
        new PickerRow({.glyph = AppIcons::globe}, zone.id, formatUtcOffset(zone.utcOffsetMinutes),
                      zone.id == _choices.selectedZone);
    row->setObjectName(QStringLiteral("timezone_") + zone.id);
    // The id is captured by value because zone may refer to a filtered list that is gone once
    // showRows() returns, long before a click.
    connect(row, &PickerRow::clicked, this, [this, id = zone.id] { Q_EMIT selected(id); });
    frame()->addRow(row);
}

} // namespace corvanta
