#include "core/widgets/timezone_picker_sheet.h"

#include "core/i18n/translator.h"
#include "core/theme/app_icons.h"
#include "core/widgets/picker_sheet_frame.h"

#include <QVBoxLayout>

namespace corvanta {

namespace {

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
    : QWidget(parent)
    , _translator(translator)
    , _choices(std::move(choices))
    , _frame(new PickerSheetFrame(translator, translator.tr(QStringLiteral("settings.shopClock")),
                                  translator.tr(QStringLiteral("Search timezone...")), this))
{
    setObjectName(QStringLiteral("timezonePickerSheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);
    connect(_frame, &PickerSheetFrame::searchChanged, this, &TimezonePickerSheet::showZones);
    showZones(QString());
}

void TimezonePickerSheet::showZones(const QString &needle)
{
    _frame->clearRows();
    const bool searching = !needle.isEmpty();
    const bool offerAuto = !searching && !_choices.autoZone.isEmpty();
    const QList<ShopTimeZone> countryZones = matching(_choices.countryZones, needle);
    const QList<ShopTimeZone> otherZones = matching(_choices.otherZones, needle);

    if (offerAuto) {
        _frame->addHeader(QStringLiteral("Recommended"));
        auto *row =
            new PickerRow({.glyph = AppIcons::schedule},
                          _translator.trParams(QStringLiteral("settings.shopClockAuto"),
                                               {{QStringLiteral("zone"), _choices.autoZone}}),
                          QStringLiteral("Automatic"), _choices.selectedZone.isEmpty());
        row->setObjectName(QStringLiteral("timezoneAuto"));
        connect(row, &PickerRow::clicked, this, [this] { Q_EMIT selected(QString()); });
        _frame->addRow(row);
    }
    if (!countryZones.isEmpty()) {
        if (offerAuto || searching)
            _frame->addHeader(searching ? QStringLiteral("Matching your country")
                                        : QStringLiteral("Other in your country"));
        for (const ShopTimeZone &zone : countryZones)
            addZoneRow(zone);
    }
    if (!otherZones.isEmpty()) {
        if (offerAuto || searching || !countryZones.isEmpty())
            _frame->addHeader(QStringLiteral("All Timezones"));
        for (const ShopTimeZone &zone : otherZones)
            addZoneRow(zone);
    }
    if (countryZones.isEmpty() && otherZones.isEmpty() && !offerAuto)
        _frame->addEmptyNotice(AppIcons::globe, QStringLiteral("No timezone found"));
}

void TimezonePickerSheet::addZoneRow(const ShopTimeZone &zone)
{
    auto *row =
        new PickerRow({.glyph = AppIcons::globe}, zone.id, formatUtcOffset(zone.utcOffsetMinutes),
                      zone.id == _choices.selectedZone);
    row->setObjectName(QStringLiteral("timezone_") + zone.id);
    connect(row, &PickerRow::clicked, this, [this, id = zone.id] { Q_EMIT selected(id); });
    _frame->addRow(row);
}

} // namespace corvanta
