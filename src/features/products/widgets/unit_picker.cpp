/*
 * Shows a wrapping row of unit chips and a last chip that opens the full sheet of units. Both ways
 * of choosing end in unitSelected and leave the stored unit alone; the checked chip moves only
 * when the owner answers with setUnit, which rebuilds the row.
 */
#include "features/products/widgets/unit_picker.h"

#include "core/i18n/translator.h"
#include "core/shop/units.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "features/products/widgets/unit_picker_sheet.h"

#include "core/widgets/flow_layout.h"

#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace corvanta {

namespace {

const char *const kQuickUnits[] = {"pcs", "kg", "liter", "packet", "box", "bag", "dozen"};

// The chip that opens every unit: a pill with a dashed outline, sized like the unit chips.
class DashedPillButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(AppColors::muted), 1);
        pen.setDashPattern({4, 3});
        painter.setPen(pen);
        painter.setBrush(underMouse() ? QColor(AppColors::secondary) : QColor(Qt::transparent));
        // Half a pixel in on each side puts the one-pixel outline on pixel centres, so it is
        // neither blurred nor cut off at the widget's edge.
        const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        painter.setPen(QColor(AppColors::primary));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

UnitPicker::UnitPicker(const Translator &translator, const QString &unit, QWidget *parent)
    : QWidget(parent)
    , _translator(translator)
    , _unit(unit)
{
    setObjectName(QStringLiteral("unitPicker"));
    // The layout has to be in place before rebuild, which reaches it through layout().
    auto *flow = new FlowLayout(this, 6);
    flow->setContentsMargins(0, 0, 0, 0);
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
        // Deletion waits for the event loop, so the old chip is hidden at once to keep it from
        // showing among the new ones. The layout item is no longer owned after takeAt and is
        // deleted by hand, after its widget has been read from it.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    QStringList codes;
    for (const char *code : kQuickUnits)
        codes << QString::fromLatin1(code);
    // A unit outside the quick list gets a chip of its own at the end, so the current choice can
    // be seen. It goes again on the rebuild after another unit is set.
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
        // A checkable button has already toggled itself when clicked arrives, so the check is put
        // back before the signal goes out.
        connect(chip, &QPushButton::clicked, this, [this, chip, code] {
            // The chip shows the owner's unit, not its own click.
            chip->setChecked(code == _unit);
            Q_EMIT unitSelected(code);
        });
        layout()->addWidget(chip);
    }
    auto *more = new DashedPillButton(_translator.tr(QStringLiteral("product.moreUnits")));
    more->setObjectName(QStringLiteral("unitMore"));
    more->setProperty("variant", QStringLiteral("unitChip"));
    more->setCursor(Qt::PointingHandCursor);
    // The fill depends on underMouse(), so the button must be repainted when the pointer enters or
    // leaves.
    more->setAttribute(Qt::WA_Hover);
    connect(more, &QPushButton::clicked, this, [this] { openSheet(); });
    layout()->addWidget(more);
}

QCoro::Task<> UnitPicker::openSheet()
{
    // The picker can be destroyed while the sheet is open; the guarded pointer is checked after
    // the wait, before any member is touched.
    QPointer self(this);
    const QString current = _unit;
    const std::optional<QString> picked =
        co_await UnitPickerSheet::pick(this, _translator, current);
    if (self && picked)
        Q_EMIT unitSelected(*picked);
}

} // namespace corvanta
