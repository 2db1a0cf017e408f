/*
 * Shows up to three captioned figures side by side and hides itself when there are none. The
 * constructor builds the cells through one helper, which also hands back the value labels;
 * setFigures later changes texts, colours and visibility without rebuilding anything. The figures
 * arrive as finished text, so nothing is calculated here.
 */
#include "features/promotions/widgets/promo_stat_cells.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "features/promotions/widgets/edit_list_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

namespace {

void paintText(QLabel *label, QRgb colour)
{
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(colour).name()));
}

} // namespace

PromoStatCells::PromoStatCells(const Translator &translator, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("promoStatCells"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(cell(translator.tr(QStringLiteral("promo.colDiscount")),
                        QStringLiteral("promoStatOff"), _off),
                   1);
    row->addWidget(cell(translator.tr(QStringLiteral("promo.statSaves")),
                        QStringLiteral("promoStatSaves"), _saves),
                   1);
    _profitCell = cell(translator.tr(QStringLiteral("promo.statProfit")),
                       QStringLiteral("promoStatProfit"), _profit);
    row->addWidget(_profitCell, 1);
    // These two colours are fixed. The profit's colour depends on the figures and is set along
    // with them.
    paintText(_off, AppColors::rose);
    paintText(_saves, AppColors::primary);
    setVisible(false);
}

void PromoStatCells::setFigures(const std::optional<Figures> &figures)
{
    setVisible(figures.has_value());
    // The old texts stay in the labels while the widget is hidden and are overwritten by the next
    // figures.
    if (!figures)
        return;
    _off->setText(figures->percentOff);
    _saves->setText(figures->saves);
    // Hides the whole cell with its caption, and the other two then share the width equally.
    _profitCell->setVisible(figures->profit.has_value());
    _profit->setText(figures->profit.value_or(QString()));
    paintText(_profit, figures->loss ? AppColors::error : AppColors::success);
}

// Returns the box for the layout and writes its value label into the caller's pointer, which is
// why that parameter is a reference to a pointer.
QWidget *PromoStatCells::cell(const QString &caption, const QString &name, QLabel *&value)
{
    auto *box = new QFrame;
    box->setProperty("card", true);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(2);
    QLabel *title = plainLabel(caption.toUpper(), "bodySmall");
    title->setProperty("muted", true);
    value = plainLabel(QString(), "titleSmall");
    value->setObjectName(name);
    column->addWidget(title);
    column->addWidget(value);
    return box;
}

} // namespace corvanta
