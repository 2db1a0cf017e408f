#pragma once

#include "core/shop/time_zones.h"
#include "core/widgets/picker_sheet_frame.h"

#include <QList>
#include <QString>

namespace corvanta {

class Translator;

// Picks the shop's time zone: the zones of the shop's country first, then all others, with an
// automatic choice ("" as the value) while not searching. The search matches zone ids only. The
// pick is a zone id, or "" for automatic.
class TimezonePickerSheet : public PickerSheet
{
    Q_OBJECT

public:
    struct Choices
    {
        // A zone id, or "" for automatic.
        QString selectedZone;
        // The zone the automatic choice resolves to; "" offers no automatic choice.
        QString autoZone;
        QList<ShopTimeZone> countryZones;
        QList<ShopTimeZone> otherZones;
    };

    TimezonePickerSheet(const Translator &translator, Choices choices, QWidget *parent = nullptr);

private:
    void showRows(const QString &needle) override;
    void addZoneRow(const ShopTimeZone &zone);

    const Translator &_translator;
    Choices _choices;
};

} // namespace corvanta
