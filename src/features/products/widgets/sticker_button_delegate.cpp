/*
 * Draws a tinted button with a print icon and the cell's text inside a view's cell, and turns a
 * mouse release on it into a signal. No widget exists for the button: buttonRect computes its
 * place anew from the cell and its text, and both painting and hit testing use that result, so the
 * clickable area matches what is drawn. The size hint adds up the same paddings, so the constants
 * and the label font must stay shared by all of them.
 */
#include "features/products/widgets/sticker_button_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace corvanta {

namespace {

constexpr int kHeight = 32;
constexpr int kIcon = 16;
constexpr int kButtonPadding = 10;
constexpr int kGap = 6;

QFont labelFont()
{
    return AppFonts::textFont(12, QFont::DemiBold);
}

} // namespace

// The width is the text plus 42 for paddings, icon and gap, capped at the cell's width less 4. In
// a cell spanning x 0 to 99 with a 60 wide text, 102 is capped to 96 and the button starts at 0,
// so it never crosses the near edge.
QRect StickerButtonDelegate::buttonRect(const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const QString text = index.data().toString();
    const int width =
        std::min(option.rect.width() - 4, 2 * kButtonPadding + kIcon + kGap +
                                              QFontMetrics(labelFont()).horizontalAdvance(text));
    const QRect end(option.rect.right() - 4 - width + 1, option.rect.center().y() - kHeight / 2,
                    width, kHeight);
    // The rectangle was worked out for left-to-right; this mirrors it within the cell for
    // right-to-left.
    return QStyle::visualRect(option.direction, option.rect, end);
}

void StickerButtonDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // The cell's own ground and row line, as the other cells of the row have them.
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // The style draws only the ground and selection; left in place, the text would show beneath
    // the button.
    cell.text.clear();
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);

    const QRect button = buttonRect(option, index);
    QColor tint(AppColors::primary);
    tint.setAlphaF(0.08f);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawRoundedRect(button, 8, 8);
    painter->setPen(QColor(AppColors::primary));
    const QRect inner = button.adjusted(kButtonPadding, 0, -kButtonPadding, 0);
    const QRect icon = QStyle::visualRect(option.direction, inner,
                                          QRect(inner.left(), inner.top(), kIcon, inner.height()));
    painter->setFont(AppFonts::iconFont(kIcon));
    painter->drawText(icon, Qt::AlignCenter, QString(QChar(AppIcons::print)));
    const QRect label = QStyle::visualRect(option.direction, inner,
                                           QRect(inner.left() + kIcon + kGap, inner.top(),
                                                 inner.width() - kIcon - kGap, inner.height()));
    painter->setFont(labelFont());
    // The label is as wide as the text unless buttonRect capped the button; only then is the text
    // shortened.
    const QString text = QFontMetrics(labelFont())
                             .elidedText(index.data().toString(), Qt::ElideRight, label.width());
    painter->drawText(label, Qt::AlignVCenter | Qt::AlignLeading, text);
    painter->restore();
}

// The extra 8 leaves 4 on either side of an uncapped button, and the extra 16 leaves 8 above and
// below it.
QSize StickerButtonDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return {2 * kButtonPadding + kIcon + kGap +
                QFontMetrics(labelFont()).horizontalAdvance(index.data().toString()) + 8,
            kHeight + 16};
}

bool StickerButtonDelegate::editorEvent(QEvent *event, QAbstractItemModel *,
                                        const QStyleOptionViewItem &option,
                                        const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    // The event's position and option.rect are both in the viewport's coordinates, so they compare
    // directly.
    const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
    if (!buttonRect(option, index).contains(at))
        return false;
    Q_EMIT triggered(index.row());
    return true;
}

} // namespace corvanta
