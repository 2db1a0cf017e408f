#include "features/products/widgets/unit_picker.h"

#include "core/i18n/translator.h"
#include "core/shop/units.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "features/products/widgets/unit_picker_sheet.h"

#include <QGridLayout>
#include <QPointer>
#include <QPushButton>

namespace corvanta {

namespace {

constexpr int kColumns = 3;
const char *const kQuickUnits[] = {"pcs", "kg", "liter", "packet", "box", "bag", "dozen"};

} // namespace

UnitPicker::UnitPicker(const Translator &translator, const QString &unit, QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _unit(unit)
{
    setObjectName(QStringLiteral("unitPicker"));
    // A grid, not a flowing row: the page's scroll area sizes its content by minimum height.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(6);
    rebuild();
}

void UnitPicker::setUnit(const QString &unit)
{
    if (unit == _unit)
        return;
    _unit = unit;
    rebuild();
}

void UnitPicker::rebuild()
{
    // Later: the chip being clicked may be the one that asked for this.
    while (QLayoutItem *item = layout()->takeAt(0)) {
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    int placed = 0;
    auto place = [this, &placed](QWidget *widget) {
        static_cast<QGridLayout *>(layout())->addWidget(widget, placed / kColumns,
                                                        placed % kColumns);
        ++placed;
    };
    QStringList codes;
    for (const char *code : kQuickUnits)
        codes << QString::fromLatin1(code);
    if (!codes.contains(_unit))
        codes << _unit;
    for (const QString &code : std::as_const(codes)) {
        auto *chip = new QPushButton(_translator.tr(QStringLiteral("unit.") + code));
        chip->setObjectName(QStringLiteral("unit_") + code);
        chip->setProperty("variant", QStringLiteral("unitChip"));
        chip->setCheckable(true);
        chip->setChecked(code == _unit);
        if (code == _unit)
            chip->setIcon(IconView::toIcon(AppIcons::check, 16, QColor(AppColors::onPrimary)));
        connect(chip, &QPushButton::clicked, this, [this, chip, code] {
            // The chip shows the owner's unit, not its own click.
            chip->setChecked(code == _unit);
            Q_EMIT unitSelected(code);
        });
        place(chip);
    }
    auto *more = new QPushButton(_translator.tr(QStringLiteral("product.moreUnits")));
    more->setObjectName(QStringLiteral("unitMore"));
    more->setProperty("variant", QStringLiteral("text"));
    connect(more, &QPushButton::clicked, this, [this] { openSheet(); });
    place(more);
}

QCoro::Task<> UnitPicker::openSheet()
{
    QPointer self(this);
    const QString current = _unit;
    const std::optional<QString> picked =
        co_await UnitPickerSheet::pick(this, _translator, current);
    if (self && picked)
        Q_EMIT unitSelected(*picked);
}

} // namespace corvanta
