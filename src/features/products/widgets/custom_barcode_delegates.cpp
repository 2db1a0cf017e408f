/*
 * Paints custom barcodes in item views in two forms: a name cell laid over the style's own cell,
 * and a whole card drawn by hand. Both use the same helpers to measure and paint the primary chip.
 * The name cell reads its data through the index, whereas the card takes the record straight from
 * its model, so the view's row numbers have to match that model's. The card's print button is only
 * a painted shape: buttonRect gives its place to the painting and to the hit test alike, and a
 * mouse release inside it emits the row.
 */
#include "features/products/widgets/custom_barcode_delegates.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "features/products/widgets/custom_barcodes_model.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

namespace corvanta {

namespace {

constexpr int kCardPadding = 16;
constexpr int kCardButton = 40;
constexpr int kChipHeight = 20;

QFont chipFont()
{
    return AppFonts::textFont(10, QFont::ExtraBold);
}

// The width the primary chip takes for its label.
int primaryChipWidth(const QString &label)
{
    // Padding 8, star 12, gap 4, the label, padding 8: a label 50 pixels wide makes a chip of 82.
    // paintPrimaryChip places its parts with the same numbers, so the two must change together.
    return 8 + 12 + 4 + QFontMetrics(chipFont()).horizontalAdvance(label) + 8;
}

// A small amber pill with a star and the label, its left edge at `x` and centred on `centreY`.
void paintPrimaryChip(QPainter *painter, int x, int centreY, const QString &label)
{
    const QRect chip(x, centreY - kChipHeight / 2, primaryChipWidth(label), kChipHeight);
    QColor tint(AppColors::amber);
    tint.setAlphaF(0.15f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawRoundedRect(chip, kChipHeight / 2.0, kChipHeight / 2.0);
    painter->setPen(QColor(AppColors::amber));
    painter->setFont(AppFonts::iconFont(12));
    painter->drawText(QRect(chip.left() + 8, chip.top(), 12, chip.height()), Qt::AlignCenter,
                      QString(QChar(AppIcons::star)));
    painter->setFont(chipFont());
    // The text starts after padding, star and gap, 24 pixels in, and stops 8 before the right
    // edge, which leaves just the label's measured width.
    painter->drawText(chip.adjusted(8 + 12 + 4, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
}

// The name elided to leave room for the chip, then the chip right after the name.
void paintNameWithChip(QPainter *painter, const QRect &area, const QString &name, const QFont &font,
                       const QColor &colour, const QString &chip)
{
    // The chip's share includes the 8 pixel gap before it. A chip of 82 reserves 90, so an area
    // 200 wide leaves 110 for the name.
    const int chipWidth = chip.isEmpty() ? 0 : primaryChipWidth(chip) + 8;
    const QFontMetrics metrics(font);
    // The lower bound of zero covers an area narrower than the chip, where the difference would be
    // negative.
    const QString shown =
        metrics.elidedText(name, Qt::ElideRight, std::max(0, area.width() - chipWidth));
    painter->setFont(font);
    painter->setPen(colour);
    painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft, shown);
    // The chip follows the text as drawn, elided or not, so it stays next to a short name instead
    // of sitting at the far edge.
    if (!chip.isEmpty())
        paintPrimaryChip(painter, area.left() + metrics.horizontalAdvance(shown) + 8,
                         area.center().y(), chip);
}

} // namespace

// The chip text is translated and capitalised once, here; a delegate keeps that wording for its
// whole life.
CustomBarcodeNameDelegate::CustomBarcodeNameDelegate(const Translator &translator, QObject *parent)
    : QStyledItemDelegate(parent)
    , _primary(translator.tr(QStringLiteral("barcode.primary")).toUpper())
{}

void CustomBarcodeNameDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    // The cell's own ground and row line, as the other cells of the row have them.
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // If the text stayed in, the style would paint the name as well, beneath the one drawn below.
    cell.text.clear();
    // An option may come without a widget, in which case the application's style stands in.
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);

    // The view uses one painter for many cells, so pen, font and render hints have to be put back
    // afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool primary = index.data(CustomBarcodesModel::PrimaryRole).toBool();
    const QRect area = option.rect.adjusted(12, 0, -8, 0);
    paintNameWithChip(painter, area, index.data().toString(), AppFonts::textFont(14, QFont::Bold),
                      QColor(AppColors::text), primary ? _primary : QString());
    painter->restore();
}

// The model is kept by reference and read on every paint, so it must outlive the delegate.
CustomBarcodeCardDelegate::CustomBarcodeCardDelegate(const CustomBarcodesModel &model,
                                                     const Translator &translator, QObject *parent)
    : QStyledItemDelegate(parent)
    , _model(model)
    , _primary(translator.tr(QStringLiteral("barcode.primary")).toUpper())
    , _print(translator.tr(QStringLiteral("barcode.printSticker")))
{}

// The lowest 12 pixels of an item are the gap between cards. QRect::bottom() is the last row
// inside the rectangle, hence the + 1. For an item of 300 by 168 at the origin the card's bottom
// is 155, so the button starts at 155 - 16 - 40 + 1 = 100 and is 268 wide, with 16 pixels free
// beneath it.
QRect CustomBarcodeCardDelegate::buttonRect(const QRect &itemRect)
{
    const QRect card = itemRect.adjusted(0, 0, 0, -12);
    return QRect(card.left() + kCardPadding, card.bottom() - kCardPadding - kCardButton + 1,
                 card.width() - 2 * kCardPadding, kCardButton);
}

void CustomBarcodeCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    // The row is looked up in the model directly, without the index's own checks, so a number
    // outside its rows has to be stopped first.
    if (index.row() < 0 || index.row() >= _model.rowCount())
        return;
    const CustomBarcodeRow &row = _model.row(index.row());
    // Positions below are worked out left to right; this mirrors them within the item for
    // right-to-left layouts.
    const auto place = [&option](const QRect &rect) {
        return QStyle::visualRect(option.direction, option.rect, rect);
    };
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect.adjusted(0, 0, 0, -12);
    painter->setPen(QColor(AppColors::outline));
    painter->setBrush(QColor(AppColors::surface));
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it crisp under
    // antialiasing.
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    const QRect inner = card.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);

    const QString price = _model.wholePrice(row);
    const QFont priceFont = AppFonts::textFont(16, QFont::ExtraBold);
    const int priceWidth = QFontMetrics(priceFont).horizontalAdvance(price) + 4;
    painter->setFont(priceFont);
    painter->setPen(QColor(AppColors::primary));
    painter->drawText(place(QRect(inner.right() - priceWidth + 1, inner.top(), priceWidth, 24)),
                      Qt::AlignVCenter | Qt::AlignTrailing, price);

    // The price is measured first and the name gets the rest. With an inner width of 268 and a
    // price width of 64, the name and its chip share 268 - 64 - 12 = 192 pixels.
    const QRect nameArea(inner.left(), inner.top(), inner.width() - priceWidth - 12, 24);
    paintNameWithChip(painter, place(nameArea), row.productName,
                      AppFonts::textFont(15, QFont::Bold), QColor(AppColors::text),
                      row.isPrimary ? _primary : QString());

    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(13);
    painter->setFont(mono);
    painter->setPen(QColor(AppColors::textSoft));
    // Offsets count from the top of the inner area: name 0 to 24, barcode 30 to 50, label 52 to
    // 70. In a card of kHeight this leaves 14 pixels between label and button.
    const QRect barcodeLine = place(QRect(inner.left(), inner.top() + 30, inner.width(), 20));
    // The capitals are for display only; the stored barcode is not changed.
    painter->drawText(
        barcodeLine, Qt::AlignVCenter | Qt::AlignLeading,
        QFontMetrics(mono).elidedText(row.barcode.toUpper(), Qt::ElideRight, barcodeLine.width()));
    const QString label = row.label.value_or(QString());
    if (!label.isEmpty()) {
        const QFont labelFont = AppFonts::textFont(12);
        painter->setFont(labelFont);
        painter->setPen(QColor(AppColors::muted));
        const QRect labelLine = place(QRect(inner.left(), inner.top() + 52, inner.width(), 18));
        painter->drawText(
            labelLine, Qt::AlignVCenter | Qt::AlignLeading,
            QFontMetrics(labelFont).elidedText(label, Qt::ElideRight, labelLine.width()));
    }

    // The button has equal margins on both sides, so it needs no mirroring, and editorEvent can
    // test the same rectangle in either direction.
    const QRect button = buttonRect(option.rect);
    QColor tint(AppColors::primary);
    tint.setAlphaF(0.08f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawRoundedRect(button, 10, 10);
    const QFont buttonFont = AppFonts::textFont(13, QFont::DemiBold);
    const int textWidth = QFontMetrics(buttonFont).horizontalAdvance(_print);
    // Icon 16, gap 8 and text are centred as one block. A text of 80 gives 104; a long translation
    // is capped at the button's width less 16 and elided.
    const int contentWidth = std::min(button.width() - 16, 16 + 8 + textWidth);
    const int start = button.center().x() - contentWidth / 2;
    painter->setPen(QColor(AppColors::primary));
    painter->setFont(AppFonts::iconFont(16));
    painter->drawText(place(QRect(start, button.top(), 16, button.height())), Qt::AlignCenter,
                      QString(QChar(AppIcons::print)));
    painter->setFont(buttonFont);
    painter->drawText(
        place(QRect(start + 24, button.top(), contentWidth - 24, button.height())),
        Qt::AlignVCenter | Qt::AlignLeading,
        QFontMetrics(buttonFont).elidedText(_print, Qt::ElideRight, contentWidth - 24));
    painter->restore();
}

QSize CustomBarcodeCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The height is the same with or without a label, because the offsets in paint are fixed.
    return {300, kHeight};
}

// The position and option.rect are both in the view's coordinates, so they can be compared
// directly. Returning false leaves the event unhandled, so a release elsewhere on the card does
// not trigger printing.
bool CustomBarcodeCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *,
                                            const QStyleOptionViewItem &option,
                                            const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
    if (!buttonRect(option.rect).contains(at))
        return false;
    Q_EMIT triggered(index.row());
    return true;
}

} // namespace corvanta
