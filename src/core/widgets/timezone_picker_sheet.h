#pragma once

#include "core/utils/time_zones.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace corvanta {

class PickerSheetFrame;
class Translator;

// Picks the shop's time zone: the zones of the shop's country first, then all others, with an
// automatic choice ("" as the value) while not searching. The search matches zone ids only. It
// tells its owner the pick and leaves closing to it.
class TimezonePickerSheet : public QWidget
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

    PickerSheetFrame *frame() const { return _frame; }

Q_SIGNALS:
    // A zone id, or "" for automatic.
    void selected(const QString &zone);

private:
    void showZones(const QString &needle);
    void addZoneRow(const ShopTimeZone &zone);

    const Translator &_translator;
    Choices _choices;
    PickerSheetFrame *_frame;
};

} // namespace corvanta
