/*
 * Paints the cells and cards of a product list and turns mouse moves and releases over their
 * buttons into a hover light and a signal. What is painted is read from the model index at that
 * moment, so the delegates hold no product data. The cells and the card share the helpers of the
 * unnamed namespace, which derive their colours from the stock status. Rectangles are worked out
 * left to right and then mirrored by QStyle::visualRect for right-to-left layouts. Drawing, hit
 * testing and tooltips of the buttons go through buttonRects, so what is seen and what reacts stay
 * the same.
 */
#include "features/products/widgets/product_delegates.h"

#include "core/i18n/translator.h"
#include "core/shop/stock_rules.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/widgets/product_thumb.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "features/products/widgets/product_table_model.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace corvanta {

namespace {

// Sizes in pixels, shared by painting, size hints and hit testing: a changed kButton or kButtonGap
// moves the drawn buttons and their clickable areas together.
constexpr int kButton = 36;
constexpr int kButtonGap = 6;
constexpr int kCardHeight = 132;
constexpr int kBadge = 16;
constexpr int kPillHeight = 24;
constexpr int kPillMinWidth = 70;
constexpr int kDot = 6;
constexpr int kSkuChipHeight = 22;
// Indexed by button position, in the order of ProductAction and of buttonRects. The glyphs, the
// colours below and the tooltip keys in helpEvent have to be reordered together.
constexpr char16_t kActionGlyphs[] = {AppIcons::edit, AppIcons::contentCopy,
                                      AppIcons::deleteOutline};
constexpr QRgb kActionColours[] = {AppColors::primary, AppColors::blue500, AppColors::error};

// Leaving the switch by break gives the in-stock colour, which is also what a number matching
// neither of the other two cases gets.
QColor statusColour(StockStatus status)
{
    switch (status) {
    case StockStatus::out:
        return QColor(AppColors::error);
    case StockStatus::low:
        return QColor(AppColors::amber500);
    case StockStatus::ok:
        break;
    }
    return QColor(AppColors::inStock);
}

// The model hands the status over as a plain int under StatusRole, asked of the index itself
// whatever its column.
StockStatus statusOf(const QModelIndex &index)
{
    return StockStatus(index.data(ProductTableModel::StatusRole).toInt());
}

// Gives a translation key, not a text: callers pass it to the translator. In stock is again what
// remains after the other two cases.
QString statusKey(StockStatus status)
{
    switch (status) {
    case StockStatus::out:
        return QStringLiteral("product.out_of_stock");
    case StockStatus::low:
        return QStringLiteral("product.low_stock");
    case StockStatus::ok:
        break;
    }
    return QStringLiteral("product.in_stock");
}

QModelIndex sibling(const QModelIndex &index, int column)
{
    return index.siblingAtColumn(column);
}

// A rounded tile tinted with the status colour, holding the package glyph.
void paintTile(QPainter *painter, const QRect &tile, StockStatus status)
{
    QColor tint = statusColour(status);
    tint.setAlphaF(0.12f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawRoundedRect(tile, 12, 12);
    // The tint behind it is the in-stock colour for a product in stock, but the glyph then takes
    // the primary colour; for low and out both share one colour.
    painter->setPen(status == StockStatus::ok ? QColor(AppColors::primary) : statusColour(status));
    painter->setFont(AppFonts::iconFont(tile.height() / 2));
    painter->drawText(tile, Qt::AlignCenter, QString(QChar(AppIcons::inventory2)));
}

// The product's picture when it has one, else the tile in its status colour.
void paintPicture(QPainter *painter, const QRect &square, int radius, const QModelIndex &index,
                  const PaintedThumbs *thumbs)
{
    // Trimmed, so an address of blanks counts as no picture and gets the tile.
    const QString address = index.data(ProductTableModel::ImageRole).toString().trimmed();
    // A null `thumbs` is allowed and gives the tile for any product. The tile rounds its corners
    // by its own fixed 12, so `radius` counts for pictures only.
    if (thumbs && !address.isEmpty())
        thumbs->paint(*painter, square, radius, address, false);
    else
        paintTile(painter, square, statusOf(index));
}

// Measures and draws with the same font, so a text too long for the rectangle is cut to the width
// it is drawn in and ends in an ellipsis. The font and pen stay set on the painter afterwards.
void paintElided(QPainter *painter, const QRect &rect, const QString &text, const QFont &font,
                 const QColor &colour, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    painter->setFont(font);
    painter->setPen(colour);
    painter->drawText(rect, int(alignment),
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width()));
}

QFont skuFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    return font;
}

// The SKU in a small light chip at the start of `area`, as wide as the code (at most the area).
void paintSkuChip(QPainter *painter, const QRect &area, const QString &sku,
                  Qt::LayoutDirection direction)
{
    // Without this an empty code would still paint an empty chip 16 pixels wide.
    if (sku.isEmpty())
        return;
    const QFont font = skuFont();
    // The 16 are 8 pixels of padding on either side: a code 60 pixels wide gets a chip of 76. In
    // an area of 50 the chip is 50 wide and the code is elided to the 34 left inside.
    const int width = std::min(QFontMetrics(font).horizontalAdvance(sku) + 16, area.width());
    // Mirrored inside `area`, so in a right-to-left layout the chip sits at the area's right edge.
    const QRect chip = QStyle::visualRect(
        direction, area,
        QRect(area.left(), area.center().y() - kSkuChipHeight / 2, width, kSkuChipHeight));
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(AppColors::secondary));
    painter->drawRoundedRect(chip, 6, 6);
    paintElided(painter, chip.adjusted(8, 0, -8, 0), sku, font, QColor(AppColors::textSoft),
                Qt::AlignCenter);
}

// A pill in the status colour on a light tint of it; on a card a status dot leads the text.
void paintPill(QPainter *painter, const QRect &rect, const QString &label, StockStatus status,
               Qt::LayoutDirection direction, bool withDot = false)
{
    QColor tint = statusColour(status);
    tint.setAlphaF(0.1f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    // Half the height as radius makes the ends fully round: 12 for a pill 24 high.
    painter->drawRoundedRect(rect, rect.height() / 2.0, rect.height() / 2.0);
    QRect room = rect.adjusted(10, 0, -10, 0);
    if (withDot) {
        const QRect dot = QStyle::visualRect(
            direction, room, QRect(room.left(), room.center().y() - kDot / 2, kDot, kDot));
        painter->setBrush(statusColour(status));
        painter->drawEllipse(dot);
        // The text gives up the dot and a gap of 6 on the leading side: of a room 80 wide, 68
        // remain. Mirroring inside the old room keeps the text off the dot in right-to-left
        // layouts too.
        room = QStyle::visualRect(direction, room, room.adjusted(kDot + 6, 0, 0, 0));
    }
    paintElided(painter, room, label, AppFonts::textFont(12, QFont::Bold), statusColour(status),
                Qt::AlignCenter);
}

} // namespace

ProductNameDelegate::ProductNameDelegate(const PaintedThumbs *thumbs, QObject *parent)
    : QStyledItemDelegate(parent)
    , _thumbs(thumbs)
{}

void ProductNameDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    paintRowRule(painter, option);
    // The painter goes on to other cells, so the hint, pens and fonts set from here on are put
    // back by restore.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Positions below are written for left to right. This mirrors them inside the whole cell, so
    // the unequal paddings at its start and end swap sides as well.
    const auto place = [&option](const QRect &rect) {
        return QStyle::visualRect(option.direction, option.rect, rect);
    };
    const QRect area = option.rect.adjusted(12, 0, -8, 0);
    // In a cell 64 high starting at 0, center().y() is 31 and the picture starts at 7. The ring of
    // the badge reaches 6 pixels above it, to 1, and so stays inside the row.
    const QRect tile = place(QRect(area.left(), area.center().y() - 24, 48, 48));
    const StockStatus status = statusOf(index);
    paintPicture(painter, tile, 16, index, _thumbs);
    if (status != StockStatus::ok) {
        // Over the picture's top corner on the side of the name, inside a white ring.
        const QRect badge =
            place(QRect(area.left() + 48 - kBadge + 4, tile.top() - 4, kBadge, kBadge));
        // The larger white circle goes first; painted after the badge it would cover it.
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::white);
        painter->drawEllipse(badge.adjusted(-2, -2, 2, 2));
        painter->setBrush(statusColour(status));
        painter->drawEllipse(badge);
        painter->setPen(Qt::white);
        painter->setFont(AppFonts::iconFont(11));
        painter->drawText(badge, Qt::AlignCenter, QString(QChar(AppIcons::priorityHigh)));
    }
    const QString barcode = index.data(ProductTableModel::BarcodeRole).toString();
    // The 60 are the 48 pixel picture and a gap of 12.
    const QRect text = area.adjusted(60, 0, 0, 0);
    const int lineHeight = 20;
    // The name alone is centred on the cell, and with a barcode the two lines are centred as a
    // pair: around a centre of 31 the name starts at 21 alone and at 11 above a barcode.
    const int top = text.center().y() - (barcode.isEmpty() ? lineHeight / 2 : lineHeight);
    paintElided(painter, place(QRect(text.left(), top, text.width(), lineHeight)),
                index.data().toString(), AppFonts::textFont(14, QFont::Bold),
                QColor(AppColors::text));
    if (!barcode.isEmpty())
        paintElided(painter,
                    place(QRect(text.left(), top + lineHeight, text.width(), lineHeight - 2)),
                    barcode, AppFonts::textFont(12), QColor(AppColors::muted));
    painter->restore();
}

QSize ProductNameDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {220, 64};
}

void ProductSkuDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    paintRowRule(painter, option);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The cell's start keeps the padding the table gives its text cells.
    const QRect area =
        QStyle::visualRect(option.direction, option.rect, option.rect.adjusted(24, 0, -8, 0));
    // The area is mirrored inside the cell and the chip then inside the area, so in a
    // right-to-left table the chip starts 24 pixels from the cell's right edge.
    paintSkuChip(painter, area, index.data().toString(), option.direction);
    painter->restore();
}

ProductStockDelegate::ProductStockDelegate(const Translator &translator, QObject *parent)
    : QStyledItemDelegate(parent)
    , _translator(translator)
{}

void ProductStockDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    paintRowRule(painter, option);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const auto place = [&option](const QRect &rect) {
        return QStyle::visualRect(option.direction, option.rect, rect);
    };
    const StockStatus status = statusOf(index);
    const QColor colour = statusColour(status);
    const QRect area = option.rect.adjusted(8, 0, -12, 0);
    // Pill, gap of 4 and label of 14 make a block 42 high, so it starts 21 above the centre.
    const int top = area.center().y() - (kPillHeight + 4 + 14) / 2;
    const QString stock = index.data(ProductTableModel::StockTextRole).toString();
    // Text plus the 20 of padding paintPill takes off, but no narrower than kPillMinWidth and no
    // wider than the area: a text of 30 gives 70, one of 80 gives 100.
    const int pillWidth = std::min(
        std::max(QFontMetrics(AppFonts::textFont(12, QFont::Bold)).horizontalAdvance(stock) + 20,
                 kPillMinWidth),
        area.width());
    // QRect::right() is the last pixel inside the rectangle; the + 1 makes the pill end exactly on
    // it.
    paintPill(painter, place(QRect(area.right() + 1 - pillWidth, top, pillWidth, kPillHeight)),
              stock, status, option.direction);
    // Under the pill, at its end: the status dot and the status in capitals.
    const QString label = _translator.tr(statusKey(status)).toUpper();
    const QFont labelFont = AppFonts::textFont(10, QFont::Bold);
    // The cap leaves room for the dot and its gap of 4, so a long label is elided instead of
    // pushing the dot out of the cell.
    const int labelWidth =
        std::min(QFontMetrics(labelFont).horizontalAdvance(label) + 2, area.width() - kDot - 4);
    const int labelTop = top + kPillHeight + 4;
    const QRect labelRect(area.right() + 1 - labelWidth, labelTop, labelWidth, 14);
    paintElided(painter, place(labelRect), label, labelFont, colour,
                Qt::AlignRight | Qt::AlignVCenter);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    // Placed from the label's left edge, the dot moves with the label's width; mirrored, it lands
    // on the label's right.
    painter->drawEllipse(
        place(QRect(labelRect.left() - 4 - kDot, labelTop + (14 - kDot) / 2, kDot, kDot)));
    painter->restore();
}

QSize ProductStockDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The 20 are the side paddings of 8 and 12 that paint takes off, so the narrowest pill just
    // fits.
    return {kPillMinWidth + 20, 64};
}

// `card` fixes the look for the delegate's whole life, so a table and a card list each need a
// delegate of their own.
ProductActionsDelegate::ProductActionsDelegate(const Translator &translator, bool card,
                                               const PaintedThumbs *thumbs, QObject *parent)
    : QStyledItemDelegate(parent)
    , _translator(translator)
    , _card(card)
    , _thumbs(thumbs)
{}

// Lays the buttons out from the end of the item towards its start and prepends them, so the list
// index equals the ProductAction value. In a table cell 132 wide starting at 0, the left edges
// come out as 84, 42 and 0, and the list reads 0, 42, 84.
QList<QRect> ProductActionsDelegate::buttonRects(const QRect &itemRect,
                                                 Qt::LayoutDirection direction) const
{
    const QRect area =
        _card ? itemRect.adjusted(16, 12, -16, -12) : itemRect.adjusted(0, 0, -12, 0);
    const int top = _card ? area.bottom() - kButton + 1 : area.center().y() - kButton / 2;
    QList<QRect> rects;
    int right = area.right() + 1;
    for (int i = 2; i >= 0; --i) {
        // The card's edit button carries its label beside the pencil.
        const int width = _card && i == 0 ? editButtonWidth() : kButton;
        right -= width;
        // Mirrored inside the item here, so callers can compare with mouse positions without
        // minding the layout direction.
        rects.prepend(QStyle::visualRect(direction, itemRect, QRect(right, top, width, kButton)));
        right -= kButtonGap;
    }
    return rects;
}

// Has to match paint, which insets the button by 12 at both ends, gives the pencil 16 and starts
// the label 6 after it: a label 30 wide makes a button of 76. The width depends on the language.
int ProductActionsDelegate::editButtonWidth() const
{
    return 12 + 16 + 6 +
           QFontMetrics(AppFonts::textFont(13, QFont::DemiBold))
               .horizontalAdvance(_translator.tr(QStringLiteral("common.edit"))) +
           12;
}

void ProductActionsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    if (!_card)
        paintRowRule(painter, option);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The card is the background of the buttons, so it has to be painted before them.
    if (_card)
        paintCard(painter, option, index);
    const QList<QRect> rects = buttonRects(option.rect, option.direction);
    for (int i = 0; i < 3; ++i) {
        const QColor colour(kActionColours[i]);
        // A row's buttons stay grey until the pointer is over one; a card's carry their colours.
        const bool lit = _card || (_hover && _hover->row == index.row() && _hover->button == i);
        if (lit) {
            QColor tint = colour;
            tint.setAlphaF(0.1f);
            painter->setPen(Qt::NoPen);
            painter->setBrush(tint);
            painter->drawRoundedRect(rects.at(i), 10, 10);
        }
        painter->setPen(lit ? colour : QColor(AppColors::muted));
        const QString glyph{QChar(kActionGlyphs[i])};
        if (_card && i == 0) {
            // The split that editButtonWidth adds up, mirrored inside the button: 16 for the
            // pencil, then the label from 22 on.
            const QRect inner = rects.at(i).adjusted(12, 0, -12, 0);
            const auto place = [&](const QRect &rect) {
                return QStyle::visualRect(option.direction, inner, rect);
            };
            painter->setFont(AppFonts::iconFont(16));
            painter->drawText(place(QRect(inner.left(), inner.top(), 16, inner.height())),
                              Qt::AlignCenter, glyph);
            painter->setFont(AppFonts::textFont(13, QFont::DemiBold));
            painter->drawText(
                place(QRect(inner.left() + 22, inner.top(), inner.width() - 22, inner.height())),
                int(QStyle::visualAlignment(option.direction, Qt::AlignLeft)) | Qt::AlignVCenter,
                _translator.tr(QStringLiteral("common.edit")));
        } else {
            painter->setFont(AppFonts::iconFont(16));
            painter->drawText(rects.at(i), Qt::AlignCenter, glyph);
        }
    }
    painter->restore();
}

// Runs between the save and restore of paint and relies on them: its pens, brushes and fonts are
// left set.
void ProductActionsDelegate::paintCard(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    const auto place = [&option](const QRect &rect) {
        return QStyle::visualRect(option.direction, option.rect, rect);
    };
    // The lowest 12 pixels of the item stay unpainted and make the gap below the card.
    const QRect card = option.rect.adjusted(0, 0, 0, -12);
    painter->setPen(QColor(AppColors::outline));
    painter->setBrush(QColor(AppColors::surface));
    // Moved inwards by half a pixel, the 1 pixel outline falls on whole pixels instead of being
    // smeared over two by antialiasing.
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    const QRect inner = card.adjusted(16, 12, -16, -12);
    const StockStatus status = statusOf(index);
    paintPicture(painter, place(QRect(inner.left(), inner.top(), 44, 44)), 12, index, _thumbs);
    // Price, name and SKU are the display texts of other columns in the same row; status, picture
    // and stock text come by role from the index itself.
    const QString price = sibling(index, ProductTableModel::price).data().toString();
    const QFont priceFont = AppFonts::textFont(15, QFont::Bold);
    // The price is measured first and gets the width it needs; the name takes what is left and is
    // elided.
    const int priceWidth = QFontMetrics(priceFont).horizontalAdvance(price) + 4;
    paintElided(painter, place(QRect(inner.right() - priceWidth, inner.top(), priceWidth, 22)),
                price, priceFont, QColor(AppColors::primary), Qt::AlignRight | Qt::AlignVCenter);
    // The 56 are the picture and a gap of 12, and the 64 add another 8 before the price. With
    // `inner` 268 wide and a price width of 50, the name gets 154.
    const QRect identity(inner.left() + 56, inner.top(), inner.width() - 64 - priceWidth, 22);
    paintElided(painter, place(identity), sibling(index, ProductTableModel::name).data().toString(),
                AppFonts::textFont(14, QFont::Bold), QColor(AppColors::text));
    paintSkuChip(painter, place(identity.translated(0, 24)),
                 sibling(index, ProductTableModel::sku).data().toString(), option.direction);
    const int dividerY = inner.top() + 56;
    painter->setPen(QColor(AppColors::outline));
    painter->drawLine(inner.left(), dividerY, inner.right(), dividerY);
    // Out of stock is also spelled out in brackets after the stock text; a low stock shows by its
    // colour alone.
    QString stock = index.data(ProductTableModel::StockTextRole).toString();
    if (status == StockStatus::out)
        stock += QStringLiteral(" (") + _translator.tr(statusKey(status)) + QLatin1Char(')');
    // The first value is the width the buttons leave: with `inner` 268 wide and an edit button of
    // 76 it is 268 - 84 - 76 - 6 = 102. The second is the text with room for the paddings and the
    // dot that paintPill takes off.
    const int pillWidth = std::min(
        inner.width() - 2 * (kButton + kButtonGap) - editButtonWidth() - kButtonGap,
        QFontMetrics(AppFonts::textFont(12, QFont::Bold)).horizontalAdvance(stock) + 24 + kDot + 6);
    const QRect pill = place(QRect(inner.left(), inner.bottom() - 29, pillWidth, kPillHeight));
    paintPill(painter, pill, stock, status, option.direction, true);
}

QSize ProductActionsDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // A cell is just as wide as buttonRects needs: three buttons, two gaps and 12 at the end, 132
    // in all.
    return _card ? QSize(300, kCardHeight) : QSize(3 * kButton + 2 * kButtonGap + 12, 64);
}

// Returning false leaves the event to the view's own handling, as for moves and for releases
// beside the buttons; true marks it as used.
bool ProductActionsDelegate::editorEvent(QEvent *event, QAbstractItemModel *,
                                         const QStyleOptionViewItem &option,
                                         const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseMove)
        return false;
    // The test above lets mouse events alone through, which is what makes this cast valid.
    const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
    const QList<QRect> rects = buttonRects(option.rect, option.direction);
    std::optional<int> hit;
    for (int i = 0; i < rects.size(); ++i) {
        if (rects.at(i).contains(at))
            hit = i;
    }
    if (event->type() == QEvent::MouseMove) {
        // With no item view behind the option, setHover gets null and notes the hover without
        // repainting.
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        // Off the buttons the hover is cleared, so moving from a button to another part of the
        // item puts its light out.
        setHover(hit ? std::optional(Hover{index.row(), *hit}) : std::nullopt,
                 view ? view->viewport() : nullptr);
        return false;
    }
    if (!hit)
        return false;
    // The cast rests on buttonRects keeping the order of ProductAction.
    Q_EMIT triggered(index.row(), ProductAction(*hit));
    return true;
}

void ProductActionsDelegate::setHover(std::optional<Hover> hover, QWidget *viewport)
{
    // Moves within one button end here, so the list is not repainted for every pixel of the way.
    if (hover == _hover)
        return;
    _hover = hover;
    if (!viewport)
        return;
    // The pointer leaving the list lights nothing.
    if (!_watched.contains(viewport)) {
        // A QPointer turns null when its viewport is destroyed, so a new viewport at the same
        // address is not mistaken for a watched one.
        _watched << viewport;
        viewport->installEventFilter(this);
    }
    // The whole viewport, because the old and the new button may be in different rows.
    viewport->update();
}

bool ProductActionsDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // Once the pointer is outside, no further move reaches editorEvent, so this event has to put
    // out the last lit button.
    if (event->type() == QEvent::Leave)
        setHover(std::nullopt, qobject_cast<QWidget *>(watched));
    return QStyledItemDelegate::eventFilter(watched, event);
}

bool ProductActionsDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                       const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // In the order of buttonRects, whose index picks the key.
    const QString keys[] = {QStringLiteral("common.edit"), QStringLiteral("common.duplicate"),
                            QStringLiteral("common.delete")};
    const QList<QRect> rects = buttonRects(option.rect, option.direction);
    for (int i = 0; i < rects.size(); ++i) {
        if (rects.at(i).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), _translator.tr(keys[i]), view);
            return true;
        }
    }
    // Away from the buttons the base class shows the item's own tooltip, if the model has one.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace corvanta
