/*
 * Paints a supplier as a rounded card and turns mouse releases on it into signals that carry the
 * row number. Painting places the tile at the start and the button and tag at the end, then gives
 * the text whatever width is left. No geometry is stored between calls: drawing, clicks and
 * tooltips work out the button's presence and position anew through the same helpers. Changing the
 * layout in just one of them would separate the visible button from the area that reacts.
 */
#include "features/purchases/widgets/supplier_row_delegate.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/widgets/first_grapheme.h"
#include "core/widgets/window_size.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace corvanta {

namespace {

constexpr int kSupplierRowHeight = 84;
constexpr int kSupplierRowPadding = 14;
constexpr int kSupplierEndButton = 36;

// The width of the whole window decides, not that of the row or the list, so a narrow list inside
// a wide window still gets the wide layout. Without a widget in the option the row counts as
// narrow.
bool rowIsWide(const QStyleOptionViewItem &option)
{
    return option.widget && option.widget->window()->width() >= Breakpoints::wide;
}

bool showsCall(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    return !rowIsWide(option) && !index.data(kSupplierPhoneRole).toString().isEmpty();
}

// The round button at the row's end: the chevron on a desk, the call button on a phone.
QRect endButtonRect(const QStyleOptionViewItem &option)
{
    // QRect::right() is the last column inside the rectangle, hence the + 1 below. A row spanning
    // columns 0 to 299 has an inner right of 285, so the button starts at 250 and covers 250 to
    // 285.
    const QRect inner = option.rect.adjusted(kSupplierRowPadding, 0, -kSupplierRowPadding, 0);
    const int top = inner.center().y() - kSupplierEndButton / 2;
    const int left =
        option.direction == Qt::RightToLeft ? inner.left() : inner.right() - kSupplierEndButton + 1;
    return {left, top, kSupplierEndButton, kSupplierEndButton};
}

} // namespace

SupplierRowDelegate::SupplierRowDelegate(QString callTip, QObject *parent)
    : QStyledItemDelegate(parent)
    , _callTip(std::move(callTip))
{}

QSize SupplierRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The height is the same with or without a phone number; paint() centres two or three text
    // lines in it. The width is only a hint, as painting follows the rectangle in the option.
    return {300, kSupplierRowHeight};
}

void SupplierRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    // The painter is shared with the other rows, so the pen, brush, font and antialiasing set here
    // must be undone by the restore() at the end; an early return between the two would leak them.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool wide = rowIsWide(option);
    const bool rtl = option.direction == Qt::RightToLeft;
    const bool owes = index.data(kSupplierOwesRole).toBool();
    painter->setPen(QColor(AppColors::outline));
    painter->setBrush(QColor(AppColors::surface));
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it sharp under
    // antialiasing and inside the row.
    painter->drawRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);

    QRect inner = option.rect.adjusted(kSupplierRowPadding, 0, -kSupplierRowPadding, 0);
    // Mirrors a rectangle laid out from the start edge for right-to-left languages.
    const auto place = [&](QRect box) {
        // In a row spanning 0 to 299, a tile at 14 to 57 moves to 242 to 285, the same distance
        // from the other edge. The end button must not pass through here, since endButtonRect()
        // already chooses its side by direction.
        if (rtl)
            box.moveLeft(option.rect.left() + option.rect.right() - box.right());
        return box;
    };
    const int side = wide ? 56 : 44;
    const QRect tile = place({inner.left(), inner.center().y() - side / 2, side, side});
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(owes ? AppColors::rose500 : AppColors::teal500));
    painter->drawRoundedRect(tile, side * 0.28, side * 0.28);
    painter->setPen(Qt::white);
    painter->setFont(AppFonts::textFont(int(side * 0.42), QFont::Bold));
    painter->drawText(tile, Qt::AlignCenter, avatarLetter(index.data().toString()));

    const bool endButton = wide || showsCall(option, index);
    const QRect button = endButtonRect(option);
    if (endButton) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(wide ? QColor(AppColors::secondary)
                               : withAlpha(QColor(AppColors::emerald500), 31));
        painter->drawEllipse(button);
        painter->setPen(QColor(wide ? AppColors::muted : AppColors::emerald700));
        painter->setFont(AppFonts::iconFont(20));
        const char16_t glyph =
            wide ? (rtl ? AppIcons::chevronLeft : AppIcons::chevronRight) : AppIcons::phone;
        painter->drawText(button, Qt::AlignCenter, QString(QChar(glyph)));
    }

    // The owed tag stands before the end button.
    const int tagEnd = endButton ? inner.width() - kSupplierEndButton - 12 : inner.width();
    const QString tag = index.data(kSupplierTagRole).toString();
    const QFont tagFont = AppFonts::textFont(owes ? 10 : 12, QFont::Bold);
    const QFont amountFont = AppFonts::textFont(15, QFont::Bold);
    const QString amount = index.data(kSupplierAmountRole).toString();
    int tagWidth = 0;
    if (owes) {
        // The wider of the two texts sets the width, so neither the tag nor the amount is cut and
        // the supplier's text ends before both.
        tagWidth = std::max(QFontMetrics(tagFont).horizontalAdvance(tag),
                            QFontMetrics(amountFont).horizontalAdvance(amount));
        const QRect box =
            place({inner.left() + tagEnd - tagWidth, inner.top(), tagWidth, inner.height()});
        painter->setFont(tagFont);
        painter->setPen(QColor(AppColors::muted));
        // The tag sits at the bottom of the upper half and the amount at the top of the lower
        // half, so the pair meets around the row's middle.
        painter->drawText(box.adjusted(0, 0, 0, -inner.height() / 2),
                          Qt::AlignBottom | Qt::AlignTrailing, tag);
        painter->setFont(amountFont);
        painter->setPen(QColor(AppColors::rose500));
        painter->drawText(box.adjusted(0, inner.height() / 2 + 2, 0, 0),
                          Qt::AlignTop | Qt::AlignTrailing, amount);
    } else {
        // The 36 holds the check mark's side (26) and the far margin (8), leaving 2 pixels spare
        // for the text. The offsets in the rectangles below depend on this sum.
        tagWidth = QFontMetrics(tagFont).horizontalAdvance(tag) + 36;
        const QRect box =
            place({inner.left() + tagEnd - tagWidth, inner.center().y() - 13, tagWidth, 26});
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(AppColors::emerald50));
        painter->drawRoundedRect(box, 13, 13);
        painter->setPen(QColor(AppColors::emerald700));
        painter->setFont(AppFonts::iconFont(14));
        const QRect mark = rtl ? QRect(box.right() - 24, box.top(), 16, box.height())
                               : QRect(box.left() + 8, box.top(), 16, box.height());
        painter->drawText(mark, Qt::AlignCenter, QString(QChar(AppIcons::check)));
        painter->setFont(tagFont);
        painter->drawText(box.adjusted(rtl ? 8 : 26, 0, rtl ? -26 : -8, 0), Qt::AlignCenter, tag);
    }

    // Name, phone and the purchases line fill what is left between the tile and the tag.
    const int textLeft = side + 12;
    // With a 44 tile, a tag end of 224 and a tag 70 wide, 224 - 70 - 12 - 56 leaves 86 pixels. A
    // long amount in a narrow row could make this negative, so it stops at 0.
    const int textWidth = std::max(0, tagEnd - tagWidth - 12 - textLeft);
    const QString phone = index.data(kSupplierPhoneRole).toString();
    const int lines = phone.isEmpty() ? 2 : 3;
    const int lineHeight = 20;
    // The block is centred by its line count: in an 84 high row starting at 0 the centre is 41, so
    // three lines start at 11 and two at 21. The count must match the calls to line() below.
    int y = inner.center().y() - lines * lineHeight / 2;
    // Draws one text line and moves y down for the next, so the order of the calls is the order on
    // the card. A glyph takes 18 pixels from the start of the line, and the text is elided to the
    // room that remains.
    const auto line = [&](const QString &text, const QFont &font, QRgb colour, char16_t glyph = 0) {
        const int indent = glyph ? 18 : 0;
        painter->setPen(QColor(colour));
        if (glyph) {
            painter->setFont(AppFonts::iconFont(13));
            painter->drawText(place({inner.left() + textLeft, y, 14, lineHeight}), Qt::AlignCenter,
                              QString(QChar(glyph)));
        }
        painter->setFont(font);
        const int room = std::max(0, textWidth - indent);
        const QRect box = place({inner.left() + textLeft + indent, y, room, lineHeight});
        const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, room);
        painter->drawText(box, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), shown);
        y += lineHeight;
    };
    line(index.data().toString(), AppFonts::textFont(15, QFont::DemiBold), AppColors::text);
    if (!phone.isEmpty()) {
        // A number reads left to right in every language.
        line(QString(QChar(0x2066)) + phone + QChar(0x2069), AppFonts::textFont(12),
             AppColors::muted, AppIcons::phone);
    }
    line(index.data(kSupplierDetailRole).toString(), AppFonts::textFont(12), AppColors::muted);
    painter->restore();
}

bool SupplierRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *,
                                      const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
    // The button test applies only where a call button is shown. On a wide row a release on the
    // chevron therefore falls through to opened(), like one elsewhere on the card.
    if (showsCall(option, index) && endButtonRect(option).contains(at))
        Q_EMIT called(index.row());
    else
        Q_EMIT opened(index.row());
    return true;
}

bool SupplierRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && showsCall(option, index) &&
        endButtonRect(option).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), _callTip, view);
        return true;
    }
    // Elsewhere on the row, and for other help events, the base class answers with whatever the
    // model itself provides.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace corvanta
