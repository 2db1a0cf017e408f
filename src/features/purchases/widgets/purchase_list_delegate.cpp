/*
 * Paints purchases as cards and tells the view how tall a row has to be. sizeHint and paint share
 * the constants, padding() and noteLines(), so the room reserved for a card matches what is drawn
 * in it. paint works out the trailing side first, from the edge inwards, gives the vendor and
 * badge the width that is left, and puts the notes under both. Positions are computed left to
 * right and mirrored by CardGeometry just before drawing.
 */
#include "features/purchases/widgets/purchase_list_delegate.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/widgets/status_pill.h"
#include "features/purchases/widgets/purchase_list_model.h"
#include "features/purchases/widgets/purchase_status_badge.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace corvanta {

namespace {

constexpr qreal kCardRadius = 14;
constexpr int kLeading = 44;
constexpr int kCheckBox = 22;
constexpr int kChevron = 20;
// The lines beside the tile must fit into this height: the middle takes 3 + 22 + 2 + 18 = 45 of
// the 46, the amounts 3 + 22 + 18 = 43. A taller name or meta line needs a taller block, or it
// runs into the gap above the notes.
constexpr int kTopBlock = 46;
constexpr int kNameLine = 22;
constexpr int kMetaLine = 18;
constexpr int kNoteGap = 10;
constexpr int kNoteLine = 18;
constexpr int kInnerGap = 12;

// Measuring and drawing both take their font from these helpers. With a different font in one of
// the two, elided text would no longer fit its box.
QFont nameFont()
{
    return AppFonts::textFont(15, QFont::DemiBold);
}

QFont metaFont()
{
    return AppFonts::textFont(12);
}

QFont noteFont()
{
    return AppFonts::textFont(13);
}

QColor alphaOf(QRgb rgb, qreal alpha)
{
    // A QColor made from a QRgb is opaque, so the alpha has to be set afterwards.
    QColor colour(rgb);
    colour.setAlphaF(float(alpha));
    return colour;
}

// Left-to-right geometry of a card, mirrored for right-to-left windows.
class CardGeometry
{
public:
    CardGeometry(const QRect &card, Qt::LayoutDirection direction)
        : _card(card)
        , _direction(direction)
    {}

    // Mirrors a rect within the card for right-to-left. In a card from x 0 to 299, a box from 0 to
    // 43 lands at 256 to 299.
    QRect place(const QRect &rect) const { return QStyle::visualRect(_direction, _card, rect); }
    int align(Qt::Alignment alignment) const
    {
        // Text must change sides together with its rect. The result carries Qt::AlignAbsolute, so
        // the painter, which has the same direction set, does not flip it a second time.
        return int(QStyle::visualAlignment(_direction, alignment));
    }

private:
    QRect _card;
    Qt::LayoutDirection _direction;
};

void paintLeadingTile(QPainter &painter, const QRect &box)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(alphaOf(AppColors::primary, 0.10));
    painter.drawRoundedRect(QRectF(box), 12, 12);
    painter.setFont(AppFonts::iconFont(22));
    painter.setPen(QColor(AppColors::primary));
    painter.drawText(box, Qt::AlignCenter, QString(QChar(AppIcons::inventory2)));
}

void paintChoiceBox(QPainter &painter, const QRect &area, bool checked, bool payable)
{
    painter.save();
    // Purchases that owe nothing cannot be chosen: their box is drawn faint.
    painter.setOpacity(payable ? 1.0 : 0.3);
    // QRect::center rounds down: an area from 0 to 43 has its centre at 21, so the box spans 10.5
    // to 32.5.
    const QRectF box(QRectF(area.center().x() - kCheckBox / 2.0 + 0.5,
                            area.center().y() - kCheckBox / 2.0 + 0.5, kCheckBox, kCheckBox));
    if (checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(AppColors::emerald500));
    } else {
        painter.setPen(QPen(QColor(AppColors::outlineStrong), 2));
        painter.setBrush(QColor(AppColors::surface));
    }
    // Half of the 2 wide pen falls outside the rect it strokes, so the inset of 1 keeps the
    // outline within the box.
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
    if (checked) {
        painter.setFont(AppFonts::iconFont(18));
        painter.setPen(QColor(AppColors::onPrimary));
        painter.drawText(box, Qt::AlignCenter, QString(QChar(AppIcons::check)));
    }
    painter.restore();
}

} // namespace

// The model, translator and format are held by reference and must outlive the delegate. The view
// is also its parent, and sizeHint reads the viewport's width from it.
PurchaseListDelegate::PurchaseListDelegate(const PurchaseListModel &model,
                                           const Translator &translator,
                                           const FormatContext &format, QAbstractItemView *view)
    : QStyledItemDelegate(view)
    , _model(model)
    , _translator(translator)
    , _format(format)
    , _view(view)
{}

// Only stores the flag. Padding and gap enter the row heights, so the view has to lay its items
// out again before the new values show in them.
void PurchaseListDelegate::setCompact(bool compact)
{
    _compact = compact;
}

int PurchaseListDelegate::gap() const
{
    return _compact ? 12 : 16;
}

int PurchaseListDelegate::padding() const
{
    return _compact ? 14 : 20;
}

QStringList PurchaseListDelegate::noteLines(const QString &notes, int width) const
{
    // At most two lines; what does not fit ends the second in an ellipsis.
    const QString text = notes.simplified();
    // Blank notes and a card with no room inside its padding give no lines, and so add no height.
    if (text.isEmpty() || width <= 0)
        return {};
    QTextLayout layout(text, noteFont());
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The line breaks only once it has a width, so this must come before textLength() is read.
        line.setLineWidth(width);
        const bool last = lines.size() == 1;
        // The second line is given all the text from its start on, and elidedText shortens it only
        // if it is too wide. Notes that fit on one line never get here twice: the next
        // createLine() is invalid and ends the loop.
        const QString rest = text.mid(line.textStart());
        lines << (last ? QFontMetrics(noteFont()).elidedText(rest, Qt::ElideRight, width)
                       : text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// Works from the viewport's width, less the padding on both sides; paint must wrap the notes at
// the same width, or the line count differs from the height reserved. In the wide layout a row
// without notes is 2 * 20 + 46 + 16 = 102 tall, and two lines of notes add 10 + 2 * 18 for 148.
QSize PurchaseListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const int width = _view->viewport()->width();
    int height = 2 * padding() + kTopBlock + gap();
    if (index.isValid() && index.row() < _model.rowCount()) {
        const QString notes = _model.purchaseAt(index.row()).notes.value_or(QString());
        const qsizetype lines = noteLines(notes, width - 2 * padding()).size();
        if (lines > 0)
            height += kNoteGap + int(lines) * kNoteLine;
    }
    return {width, height};
}

void PurchaseListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // purchaseAt does no range check of its own, so rows the model does not hold are turned away
    // here.
    if (!index.isValid() || index.row() >= _model.rowCount())
        return;
    const StockPurchase &purchase = _model.purchaseAt(index.row());
    const bool selected = _model.isSelected(index.row());
    // The view's visual rect is the card alone: the gap under it is not the card's.
    const QRect outer = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setLayoutDirection(option.direction);
    painter->setPen(
        QPen(selected ? alphaOf(AppColors::emerald500, 0.6) : QColor(AppColors::outline), 1));
    QColor ground((option.state & QStyle::State_MouseOver) ? AppColors::surfaceHover
                                                           : AppColors::surface);
    painter->setBrush(ground);
    // Half a pixel inwards, the 1 wide border falls on whole pixels and stays within the card.
    const QRectF frame = QRectF(outer).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->drawRoundedRect(frame, kCardRadius, kCardRadius);
    // The tint is a second, nearly transparent layer, so the hover colour still shows on a chosen
    // card.
    if (selected) {
        painter->setBrush(alphaOf(AppColors::emerald500, 0.06));
        painter->drawRoundedRect(frame, kCardRadius, kCardRadius);
    }

    const QRect card = outer.adjusted(padding(), padding(), -padding(), -padding());
    const CardGeometry at(card, option.direction);
    const int x = card.left();
    const int y = card.top();
    const QRect leading = at.place({x, y + (kTopBlock - kLeading) / 2, kLeading, kLeading});
    if (_model.selecting())
        paintChoiceBox(*painter, leading, selected, PurchaseListModel::isPayable(purchase));
    else
        paintLeadingTile(*painter, leading);

    const PurchaseCardText text = purchaseCardText(purchase, _translator, _format);
    // The trailing side: the chevron, then the total over what is still due.
    painter->setFont(AppFonts::iconFont(kChevron));
    painter->setPen(QColor(AppColors::faint));
    const QChar chevron(option.direction == Qt::RightToLeft ? AppIcons::chevronLeft
                                                            : AppIcons::chevronRight);
    // QRect::right() is the last pixel inside the rect, hence the + 1.
    const int chevronLeft = card.right() + 1 - kChevron;
    painter->drawText(at.place({chevronLeft, y, kChevron, kTopBlock}), Qt::AlignCenter,
                      QString(chevron));
    const QString due = text.due.value_or(QString());
    // The wider of total and due sets the width for both, so they share one edge. In a card 300
    // wide from x 0 the chevron starts at 280; amounts 90 wide start at 280 - 8 - 90 = 182, which
    // leaves the middle 182 - 12 - 56 = 114.
    const int amountWidth =
        std::max(QFontMetrics(nameFont()).horizontalAdvance(text.total),
                 due.isEmpty() ? 0 : QFontMetrics(metaFont()).horizontalAdvance(due));
    const int amountLeft = chevronLeft - 8 - amountWidth;
    // A total on its own is centred, 12 below the top; with a due line under it, it moves up to 3,
    // level with the vendor.
    const int amountTop = due.isEmpty() ? y + (kTopBlock - kNameLine) / 2 : y + 3;
    painter->setFont(nameFont());
    painter->setPen(QColor(AppColors::text));
    painter->drawText(at.place({amountLeft, amountTop, amountWidth, kNameLine}),
                      at.align(Qt::AlignRight | Qt::AlignVCenter), text.total);
    if (!due.isEmpty()) {
        painter->setFont(metaFont());
        painter->setPen(QColor(AppColors::rose500));
        painter->drawText(at.place({amountLeft, amountTop + kNameLine, amountWidth, kMetaLine}),
                          at.align(Qt::AlignRight | Qt::AlignVCenter), due);
    }

    // The middle: the vendor with the status badge, the date, invoice and user under them.
    const int middleLeft = x + kLeading + kInnerGap;
    const int middleWidth = std::max(0, amountLeft - kInnerGap - middleLeft);
    const QSize badgeSize = StatusPill::sizeFor(text.status);
    const int nameTop = y + 3;
    const QFontMetrics nameMetrics(nameFont());
    // The badge keeps its full width and the name gives way: of 114, a badge 50 wide leaves the
    // name 56. On a very narrow card the room stops at 0 instead of going negative.
    const int nameRoom = std::max(0, middleWidth - badgeSize.width() - 8);
    const QString name = nameMetrics.elidedText(text.vendor, Qt::ElideRight, nameRoom);
    // The box is no wider than the name, so that the badge follows right after a short one.
    const int nameWidth = std::min(nameRoom, nameMetrics.horizontalAdvance(name));
    painter->setFont(nameFont());
    painter->setPen(QColor(AppColors::text));
    painter->drawText(at.place({middleLeft, nameTop, nameWidth, kNameLine}),
                      at.align(Qt::AlignLeft | Qt::AlignVCenter), name);
    const QRect badgeBox =
        at.place({middleLeft + nameWidth + 8, nameTop + (kNameLine - badgeSize.height()) / 2,
                  badgeSize.width(), badgeSize.height()});
    StatusPill::paintPill(*painter, QRectF(badgeBox), text.status,
                          purchaseStatusColour(purchase.paymentStatus));
    painter->setFont(metaFont());
    painter->setPen(QColor(AppColors::muted));
    painter->drawText(at.place({middleLeft, nameTop + kNameLine + 2, middleWidth, kMetaLine}),
                      at.align(Qt::AlignLeft | Qt::AlignVCenter),
                      QFontMetrics(metaFont()).elidedText(text.meta, Qt::ElideRight, middleWidth));

    // Under all of it, the notes.
    painter->setFont(noteFont());
    painter->setPen(QColor(AppColors::textSoft));
    int noteTop = y + kTopBlock + kNoteGap;
    // The model's text is already simplified, while sizeHint passes the raw notes; noteLines
    // simplifies both, so they break alike.
    for (const QString &line : noteLines(text.notes, card.width())) {
        painter->drawText(at.place({x, noteTop, card.width(), kNoteLine}),
                          at.align(Qt::AlignLeft | Qt::AlignVCenter), line);
        noteTop += kNoteLine;
    }
    painter->restore();
}

} // namespace corvanta
