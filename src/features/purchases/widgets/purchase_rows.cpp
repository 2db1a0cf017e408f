/*
 * Paints one model row as a rounded card with two lines of text. The texts come from the display
 * data of the row's columns, reached from the painted index, while the selection and the status
 * code come from roles on that index itself. The view asks for the size first and then for the
 * painting, and both rely on the same fixed margins.
 */
#include "features/purchases/widgets/purchase_rows.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "features/purchases/widgets/purchase_status_badge.h"

#include <QPainter>

namespace corvanta {

namespace {

// These are the model's column numbers, so the order here has to follow the order of its columns.
enum Column { vendor, invoice, date, total, paid, status, columnCount };

} // namespace

QSize PurchaseCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Of the 84 in height, 24 go to the margins in paint(), which leaves 60 for the text, 30 to a
    // line.
    return {300, 84};
}

void PurchaseCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool selected = index.data(kPurchaseSelectedRole).toBool();
    // The fill of a selected card is see-through, so the view's own background still shows under
    // it.
    QColor fill(AppColors::primary);
    fill.setAlphaF(0.06f);
    painter->setPen(QColor(selected ? AppColors::primary : AppColors::outline));
    painter->setBrush(selected ? fill : QColor(AppColors::surface));
    painter->drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    const QRect text = option.rect.adjusted(20, 12, -20, -12);
    const bool rtl = option.direction == Qt::RightToLeft;
    const Qt::Alignment start = rtl ? Qt::AlignRight : Qt::AlignLeft;
    const Qt::Alignment end = rtl ? Qt::AlignLeft : Qt::AlignRight;
    const auto cell = [&index](int column) {
        return index.siblingAtColumn(column).data().toString();
    };
    painter->setFont(AppFonts::textFont(15, QFont::DemiBold));
    painter->setPen(QColor(AppColors::text));
    const QRect top(text.left(), text.top(), text.width(), text.height() / 2);
    const QString totalText = cell(total);
    // The vendor gives way to the total, which is drawn in full. With a text width of 260 and a
    // total 80 wide, 260 - 80 - 16 leaves 164 for the vendor. The font has to be set before this,
    // since the metrics are those of the painter's current font.
    const int room = text.width() - painter->fontMetrics().horizontalAdvance(totalText) - 16;
    painter->drawText(top, start | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(cell(vendor), Qt::ElideRight, room));
    painter->drawText(top, end | Qt::AlignVCenter, totalText);
    const QRect bottom(text.left(), text.center().y(), text.width(), text.height() / 2);
    painter->setFont(AppFonts::textFont(12));
    painter->setPen(QColor(AppColors::muted));
    const QString invoiceText = cell(invoice);
    // Without an invoice the date stands alone, with no separator left hanging after it.
    painter->drawText(bottom, start | Qt::AlignVCenter,
                      invoiceText.isEmpty() ? cell(date) : cell(date) + u" · " + invoiceText);
    painter->setFont(AppFonts::textFont(11, QFont::Bold));
    painter->setPen(purchaseStatusColour(index.data(kPurchaseStatusRole).toString()));
    painter->drawText(bottom, end | Qt::AlignVCenter, cell(status));
    painter->restore();
}

} // namespace corvanta
