/*
 * Builds the cards for a sale, a stock movement and a customer entry. Each constructor turns its
 * record into a CardFace, and cardFrame lays that face out and hands back the link button. The
 * constructor then settles how the card is tapped: the sale and customer cards react as a whole
 * and their link is only a sign, while on the stock card the link alone reacts. A face is read
 * only while the card is being made, so a changed record needs a new card.
 */
#include "features/activity/widgets/activity_cards.h"

#include "core/i18n/translator.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/bounce_tap.h"
#include "core/widgets/desaturate_effect.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/text_style.h"
#include "features/activity/widgets/activity_parts.h"
#include "features/activity/widgets/activity_styles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

using namespace activity_parts;

namespace {

constexpr double kVoidedSaturation = 0.25;
constexpr int kCardHeight = 208;

// What a card shows, from top to bottom.
struct CardFace
{
    // The constructors fill this with designated initialisers, which must follow the order of the
    // fields; moving a field here means moving it in each of them.
    char16_t icon = 0;
    QColor iconColour;
    QColor dot;
    QString kind;
    QString value;
    QColor valueColour;
    // Left out by the stock and customer cards, as is monoTitle, so the defaults are what those
    // cards show.
    bool struck = false;
    QString title;
    bool monoTitle = false;
    QString time;
    std::optional<QString> user;
    // Made without a parent; cardFrame's footer takes them over. A face must therefore be laid out
    // exactly once, or its chips are left without an owner or are pulled out of the first card.
    QList<QWidget *> chips;
    QString link;
    QColor linkColour;
};

QWidget *valueBlock(const CardFace &face)
{
    auto *block = new QWidget;
    auto *lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    auto *kindRow = new QHBoxLayout;
    kindRow->setSpacing(6);
    // The stretch comes first and pushes the dot and the caption to the trailing edge, in line
    // with the value below.
    kindRow->addStretch();
    auto *dot = new QFrame;
    dot->setFixedSize(6, 6);
    dot->setProperty("activityDot", true);
    // The dot's colour differs from card to card, so it is set on the widget's own palette, and
    // autoFillBackground makes the widget paint it.
    QPalette palette = dot->palette();
    palette.setColor(QPalette::Window, face.dot);
    dot->setPalette(palette);
    dot->setAutoFillBackground(true);
    kindRow->addWidget(dot);
    QLabel *kind = muted(face.kind.toUpper(), 10);
    kindRow->addWidget(kind);
    lines->addLayout(kindRow);
    QLabel *value = figure(face.value, face.valueColour, 20, face.struck);
    value->setObjectName(QStringLiteral("activityCardValue"));
    // Trailing follows the reading direction: right in a left-to-right language, left in a
    // right-to-left one.
    value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    lines->addWidget(value);
    return block;
}

QWidget *metaRow(const CardFace &face)
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new IconView(AppIcons::schedule, 14, QColor(AppColors::faint)));
    row->addWidget(muted(face.time), 0);
    // A missing user and an empty name are treated alike, so that no person icon stands without a
    // name. The closing stretch then keeps the time at the leading edge.
    if (face.user && !face.user->isEmpty()) {
        row->addSpacing(8);
        row->addWidget(new IconView(AppIcons::person, 14, QColor(AppColors::faint)));
        row->addWidget(muted(*face.user), 1);
    }
    row->addStretch();
    return holder;
}

// The card's frame with the face laid out; the link is the returned button.
QFrame *cardFrame(const CardFace &face, const QString &surface, QPushButton **link)
{
    auto *frame = new QFrame;
    frame->setProperty("activityCard", true);
    // An untinted card does not get the property at all, so a style rule that asks for a tint
    // value does not match it.
    if (!surface.isEmpty())
        frame->setProperty("tint", surface);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setFixedHeight(kCardHeight);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->addWidget(iconTile(face.icon, face.iconColour, 44), 0, Qt::AlignTop);
    top->addStretch();
    top->addWidget(valueBlock(face));
    column->addLayout(top);
    QLabel *heading = title(face.title, face.monoTitle);
    heading->setObjectName(QStringLiteral("activityCardTitle"));
    column->addWidget(heading);
    column->addWidget(metaRow(face));
    // Takes up the spare height of the fixed-size card, which keeps the footer at the bottom
    // whatever the texts above need.
    column->addStretch();
    // Chips and link share a line where the card is wide enough; in a narrow grid cell the link
    // moves under the chips instead of widening the card past the page.
    auto *footerHolder = new QWidget;
    auto *footer = new FlowLayout(footerHolder, 6);
    footer->setLastAtEnd(true);
    // The chips go in before the link, because setLastAtEnd applies to whichever item was added
    // last.
    for (QWidget *chip : face.chips)
        footer->addWidget(chip);
    *link = new QPushButton(face.link.toUpper());
    (*link)->setObjectName(QStringLiteral("activityCardLink"));
    (*link)->setProperty("activityLink", true);
    (*link)->setIcon(IconView::toIcon(
        frame->layoutDirection() == Qt::RightToLeft ? AppIcons::arrowBack : AppIcons::arrowForward,
        14, face.linkColour));
    (*link)->setLayoutDirection(frame->layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft
                                                                            : Qt::LeftToRight);
    // Gives the label the colour its arrow icon already has. The button's direction was set
    // against the frame's, which puts the arrow after the text. The frame has no parent yet, so
    // its direction is the application's, read once while the card is made.
    QPalette palette = (*link)->palette();
    palette.setColor(QPalette::ButtonText, face.linkColour);
    (*link)->setPalette(palette);
    footer->addWidget(*link);
    column->addWidget(footerHolder);
    return frame;
}

// Without margins the frame fills the card widget exactly, so a height set on the card from
// outside is the height of the frame.
QVBoxLayout *plainLayout(QWidget *owner)
{
    auto *outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    return outer;
}

} // namespace

ActivitySaleCard::ActivitySaleCard(const Translator &translator, const FormatContext &format,
                                   const Sale &sale, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activitySaleCard"));
    // Only this exact status counts as voided; with any other the sale gets the "completed" chip
    // and the normal colours.
    const bool voided = sale.status == u"VOIDED";
    QColor fadedRose(AppColors::rose500);
    fadedRose.setAlphaF(0.6);
    // A voided sale changes the icon colour, the value, which is faded and struck through, and the
    // second chip. The dot stays the same, since it marks the kind of record and not its status.
    // Receipt 1042 is titled "#1042".
    const CardFace face{.icon = AppIcons::receiptLong,
                        .iconColour = QColor(voided ? AppColors::rose500 : AppColors::primary),
                        .dot = QColor(AppColors::emerald500),
                        .kind = translator.tr(QStringLiteral("activity.salesTab")),
                        .value = formatTotal(sale.total, format),
                        .valueColour = voided ? fadedRose : QColor(AppColors::text),
                        .struck = voided,
                        .title = u'#' + sale.receiptNumber,
                        .monoTitle = true,
                        .time = formatShopInstant(sale.createdAt, format.language),
                        .user = sale.userName,
                        .chips = {pill(paymentMethodLabel(translator, sale.paymentMethod)),
                                  voided ? pill(translator.tr(QStringLiteral("sales.voided")),
                                                QColor(AppColors::rose500))
                                         : pill(translator.tr(QStringLiteral("sales.completed")),
                                                QColor(AppColors::emerald500))},
                        .link = translator.tr(QStringLiteral("activity.viewSale")),
                        .linkColour = QColor(AppColors::primary)};
    QPushButton *link = nullptr;
    QFrame *frame = cardFrame(face, voided ? QStringLiteral("rose") : QString(), &link);
    // The whole card is the tap target; the link is only its sign.
    link->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing is connected to this button, so it is kept out of the tab order too; otherwise the
    // keyboard could stop on a link that does nothing.
    link->setFocusPolicy(Qt::NoFocus);
    // Set on the frame, so that the icon, texts and chips inside it are all drawn through the one
    // effect.
    if (voided)
        frame->setGraphicsEffect(new DesaturateEffect(kVoidedSaturation, frame));
    plainLayout(this)->addWidget(new BounceTap(frame, std::move(onTap)));
}

ActivityAdjustmentCard::ActivityAdjustmentCard(const Translator &translator,
                                               const FormatContext &format,
                                               const StockAdjustment &adjustment,
                                               std::function<void()> onViewProduct, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activityStockCard"));
    // One colour, taken from the movement's type, is shared by the icon, the quantity and the
    // chip, so they cannot drift apart.
    const QColor ink(adjTypeColors(adjustment.type).ink);
    const CardFace face{
        .icon = adjTypeIcon(adjustment.type),
        .iconColour = ink,
        .dot = QColor(AppColors::amber500),
        .kind = translator.tr(QStringLiteral("activity.stockTab")),
        .value = adjQuantityText(adjustment.quantity),
        .valueColour = ink,
        .title = adjustment.productName,
        .time = formatShopDate(adjustment.createdAt, format.language),
        .user = adjustment.userName,
        .chips = {pill(translator.tr(QStringLiteral("activity.type.") + adjustment.type), ink)},
        .link = translator.tr(QStringLiteral("activity.viewProduct")),
        .linkColour = QColor(AppColors::muted)};
    QPushButton *link = nullptr;
    QFrame *frame = cardFrame(face, QString(), &link);
    // An empty handler leaves the link visible but disabled, and nothing is connected, since
    // calling an empty std::function throws. This test has to come before the move below, after
    // which the handler's content can no longer be relied on.
    link->setEnabled(static_cast<bool>(onViewProduct));
    if (onViewProduct)
        connect(link, &QPushButton::clicked, this, std::move(onViewProduct));
    // No BounceTap here: the frame itself does not react, only the link does.
    plainLayout(this)->addWidget(frame);
}

ActivityCustomerCard::ActivityCustomerCard(const Translator &translator,
                                           const FormatContext &format,
                                           const activity::CustomerTransaction &entry,
                                           std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activityCustomerCard"));
    // Settles the sign and the colours together: a payment shows "+" in green, any other entry "-"
    // in rose. The sign comes from the kind of entry and not from the amount.
    const bool payment = entry.isPayment();
    const QColor kind(payment ? AppColors::emerald500 : AppColors::rose500);
    const CardFace face{
        .icon = AppIcons::person,
        .iconColour = kind,
        .dot = kind,
        .kind = translator.tr(QStringLiteral("customers.title")),
        .value = (payment ? u'+' : u'-') + formatMoney(entry.amount, format),
        .valueColour = QColor(payment ? AppColors::emerald600 : AppColors::rose),
        .title = entry.customerName,
        .time = formatShopDate(entry.createdAt, format.language),
        .user = entry.userName,
        .chips = {pill(translator.tr(QStringLiteral("customers.type.") + entry.type), kind)},
        .link = translator.tr(QStringLiteral("activity.viewCustomer")),
        .linkColour = QColor(AppColors::primary)};
    QPushButton *link = nullptr;
    QFrame *frame = cardFrame(face, QString(), &link);
    // As on the sale card, clicks pass through the link to the BounceTap around the frame, which
    // holds the handler.
    link->setAttribute(Qt::WA_TransparentForMouseEvents);
    link->setFocusPolicy(Qt::NoFocus);
    plainLayout(this)->addWidget(new BounceTap(frame, std::move(onTap)));
}

} // namespace corvanta
