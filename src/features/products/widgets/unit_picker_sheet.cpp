#include "features/products/widgets/unit_picker_sheet.h"

#include "core/i18n/translator.h"
#include "core/theme/app_icons.h"
#include "core/utils/units.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/picker_sheet_frame.h"

#include <QVBoxLayout>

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
    : QWidget(parent)
    , _translator(translator)
    , _selectedUnit(std::move(selectedUnit))
    , _frame(new PickerSheetFrame(translator,
                                  translator.tr(QStringLiteral("product.unitPickerTitle")),
                                  translator.tr(QStringLiteral("product.unitSearch")), this))
{
    setObjectName(QStringLiteral("unitPickerSheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);
    connect(_frame, &PickerSheetFrame::searchChanged, this, &UnitPickerSheet::showUnits);
    showUnits(QString());
}

QCoro::Task<std::optional<QString>>
UnitPickerSheet::pick(QWidget *context, const Translator &translator, QString selectedUnit)
{
    auto *sheet = new ModalSheet(context, {.sheetMaxHeight = 0.78});
    auto *picker = new UnitPickerSheet(translator, selectedUnit);
    connect(picker, &UnitPickerSheet::selected, sheet,
            [sheet](const QString &unit) { sheet->closeWith(unit); });
    sheet->setBody(picker);
    sheet->open();
    const QVariant value = co_await sheet->result();
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.toString();
}

void UnitPickerSheet::showUnits(const QString &needle)
{
    _frame->clearRows();
    const QString query = needle.trimmed().toLower();
    bool any = false;
    for (const UnitFamily family : kFamilyOrder) {
        bool headed = false;
        for (const Unit &unit : unitsInFamily(family)) {
            const QString label = _translator.tr(QStringLiteral("unit.") + unit.code);
            if (!query.isEmpty() && !unit.code.toLower().contains(query) &&
                !label.toLower().contains(query))
                continue;
            if (!headed) {
                _frame->addHeader(_translator.tr(QStringLiteral("unitFamily.") +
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
            _frame->addRow(row);
            any = true;
        }
    }
    if (!any)
        _frame->addEmptyNotice(AppIcons::search,
                               _translator.tr(QStringLiteral("product.unitNoMatch")));
}

} // namespace corvanta
