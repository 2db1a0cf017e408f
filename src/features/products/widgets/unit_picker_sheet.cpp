#include "features/products/widgets/unit_picker_sheet.h"

#include "core/i18n/translator.h"
#include "core/shop/units.h"
#include "core/theme/app_icons.h"
#include "core/widgets/modal_sheet.h"

namespace corvanta {

namespace {

constexpr UnitFamily kFamilyOrder[] = {UnitFamily::count, UnitFamily::weight, UnitFamily::volume,
                                       UnitFamily::length, UnitFamily::area};

const char *familyName(UnitFamily family)
{
    switch (family) {
    case UnitFamily::count:
        return "count";
    case UnitFamily::weight:
        return "weight";
    case UnitFamily::volume:
        return "volume";
    case UnitFamily::length:
        return "length";
    case UnitFamily::area:
        return "area";
    }
    return "count";
}

} // namespace

UnitPickerSheet::UnitPickerSheet(const Translator &translator, QString selectedUnit,
                                 QWidget *parent)
    : PickerSheet(translator, translator.tr(QStringLiteral("product.unitPickerTitle")),
                  translator.tr(QStringLiteral("product.unitSearch")), parent)
    , _translator(translator)
    , _selectedUnit(std::move(selectedUnit))
{
    setObjectName(QStringLiteral("unitPickerSheet"));
    showRows(QString());
}

QCoro::Task<std::optional<QString>>
UnitPickerSheet::pick(QWidget *context, const Translator &translator, QString selectedUnit)
{
    auto *sheet = new ModalSheet(context, {.sheetMaxHeight = 0.78});
    auto *picker = new UnitPickerSheet(translator, selectedUnit);
    return pickIn(sheet, picker);
}

void UnitPickerSheet::showRows(const QString &query)
{
    frame()->clearRows();
    bool any = false;
    for (const UnitFamily family : kFamilyOrder) {
        bool headed = false;
        for (const Unit &unit : unitsInFamily(family)) {
            const QString label = _translator.tr(QStringLiteral("unit.") + unit.code);
            if (!query.isEmpty() && !unit.code.toLower().contains(query) &&
                !label.toLower().contains(query))
                continue;
            if (!headed) {
                frame()->addHeader(_translator.tr(QStringLiteral("unitFamily.") +
                                                  QString::fromLatin1(familyName(family))));
                headed = true;
            }
            // The code under the name only where the name does not already say it.
            const QString code = label.toLower() == unit.code.toLower() ? QString() : unit.code;
            auto *row = new PickerRow({.glyph = AppIcons::inventory}, label, code,
                                      unit.code == _selectedUnit);
            row->setObjectName(QStringLiteral("unitRow_") + unit.code);
            connect(row, &PickerRow::clicked, this,
                    [this, picked = unit.code] { Q_EMIT selected(picked); });
            frame()->addRow(row);
            any = true;
        }
    }
    if (!any)
        frame()->addEmptyNotice(AppIcons::search,
                                _translator.tr(QStringLiteral("product.unitNoMatch")));
}

} // namespace corvanta
