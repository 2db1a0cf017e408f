/*
 * Turns feed records into tappable rows, for sales, stock adjustments, customer transactions and
 * discount or void events, plus a header line for the column form. Each row constructor gets an
 * empty face from rowFrame(), builds its cells, then arranges them as weighted columns or as a
 * stack, depending on context.wide. The face comes back without a layout and a widget can have
 * only one, so exactly one arrangement may run per face; hence the early returns after the wide
 * form. Header and rows line up because they use the same side margins, spacing and width policy,
 * provided the caller gives the header the same weights.
 */
#include "features/activity/widgets/activity_list_items.h"

#include "core/i18n/translator.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/bounce_tap.h"
#include "core/widgets/desaturate_effect.h"
#include "core/widgets/elided_label.h"
#include "features/activity/widgets/activity_parts.h"
#include "features/activity/widgets/activity_styles.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

using namespace activity_parts;

namespace {

constexpr double kVoidedRowSaturation = 0.25;

// A QColor made from a QRgb ignores that value's alpha and starts opaque, so the result is at 60
// percent whatever is passed in.
QColor faded(QRgb colour)
{
    QColor faded(colour);
    faded.setAlphaF(0.6);
    return faded;
}

// The row's frame, its face and the whole-row tap.
QFrame *rowFrame(QWidget *owner, const char *name, const QString &tint, std::function<void()> onTap)
{
    auto *outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame;
    frame->setObjectName(QLatin1String(name));
    frame->setProperty("activityRow", true);
    // Without a tint the property stays unset, so style rules that select on it do not match. It
    // is set before the frame is first shown, which spares a repolish.
    if (!tint.isEmpty())
        frame->setProperty("tint", tint);
    frame->setAttribute(Qt::WA_StyledBackground);
    // The tap wrapper, not the frame, goes into the owner's layout, so the whole face reacts to a
    // press. The frame is returned for the caller to fill.
    auto *tap = new BounceTap(frame, std::move(onTap));
    outer->addWidget(tap);
    return frame;
}

QWidget *identity(QWidget *tile, QLabel *title, const QString &subtitle)
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(tile);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(title);
    lines->addWidget(muted(subtitle));
    // The text lines take the spare width, leaving the tile at its own size.
    row->addLayout(lines, 1);
    return holder;
}

QWidget *badgeWithNote(const QString &badge, QColor colour, const std::optional<QString> &note)
{
    auto *holder = new QWidget;
    auto *lines = new QVBoxLayout(holder);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    // The alignment keeps the pill as wide as its text; without it the layout would stretch the
    // pill across the column.
    lines->addWidget(pill(badge, colour), 0, Qt::AlignLeading);
    // A missing note and an empty one are treated alike: no second line, and no gap for it.
    if (note && !note->isEmpty())
        lines->addWidget(muted(*note, 12, true));
    return holder;
}

// The round marker of the wide form: the arrow on a faint disc.
QWidget *marker(Qt::LayoutDirection direction)
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // Pushes the disc to the trailing edge of its column, under the header's last label, which is
    // aligned the same way.
    row->addStretch();
    auto *disc = new QFrame;
    disc->setProperty("activityMarker", true);
    disc->setFixedSize(32, 32);
    auto *inner = new QHBoxLayout(disc);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(arrow(QColor(AppColors::primary), direction), 0, Qt::AlignCenter);
    row->addWidget(disc);
    return holder;
}

// Columns of the given weights, each cell at the start of its column.
void columns(QFrame *frame, const QList<std::pair<QWidget *, int>> &cells)
{
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    for (const auto &[cell, weight] : cells) {
        // Ignored drops the cell's own width hint, so the widths follow from the weights alone and
        // rows with short and long texts line up. For weights 2, 1, 2, 1 in a face 704 wide,
        // margins take 32 and gaps 36; the remaining 636 splits into 212, 106, 212 and 106.
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(cell, weight, Qt::AlignVCenter);
    }
}

QVBoxLayout *stacked(QFrame *frame)
{
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    return column;
}

// Holds the leading widgets at their natural size at the start, with the optional trailing one at
// the far end. The wide rows pass no trailing widget and use this to wrap a pill, so columns()
// stretches the holder and not the pill.
QWidget *inRow(const QList<QWidget *> &leading, QWidget *trailing)
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (QWidget *each : leading)
        row->addWidget(each);
    row->addStretch();
    if (trailing)
        row->addWidget(trailing);
    return holder;
}

// Movement and customer rows: identity, figure, badge with note, action.
void detailLayout(QFrame *frame, bool wide, QWidget *who, QWidget *figure, QWidget *badge,
                  const QString &action, Qt::LayoutDirection direction)
{
    if (wide) {
        columns(frame, {{who, 2}, {figure, 1}, {badge, 2}, {marker(direction), 1}});
        return;
    }
    QVBoxLayout *column = stacked(frame);
    column->addWidget(who);
    column->addWidget(figure);
    column->addWidget(badge);
    column->addWidget(actionLabel(action, QColor(AppColors::primary), direction), 0,
                      Qt::AlignLeading);
}

} // namespace

ActivitySaleListItem::ActivitySaleListItem(const ActivityRowContext &context, const Sale &sale,
                                           std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activitySaleRow"));
    const Translator &translator = context.translator;
    const bool voided = sale.status == u"VOIDED";
    QFrame *frame = rowFrame(this, "activitySaleFace", voided ? QStringLiteral("rose") : QString(),
                             std::move(onTap));
    // A graphics effect is drawn over the frame together with its children, so the cells added
    // later are desaturated too. The frame owns the effect.
    if (voided)
        frame->setGraphicsEffect(new DesaturateEffect(kVoidedRowSaturation, frame));
    QWidget *who = identity(
        iconTile(AppIcons::receiptLong, QColor(voided ? AppColors::rose500 : AppColors::primary)),
        title(u'#' + sale.receiptNumber, true),
        formatShopInstant(sale.createdAt, context.format.language));
    QLabel *amount =
        figure(formatTotal(sale.total, context.format),
               voided ? faded(AppColors::rose500) : QColor(AppColors::text), 16, voided);
    amount->setObjectName(QStringLiteral("activitySaleAmount"));
    QWidget *method = pill(paymentMethodLabel(translator, sale.paymentMethod));
    method->setObjectName(QStringLiteral("activitySaleMethod"));
    QWidget *status =
        voided
            ? pill(translator.tr(QStringLiteral("sales.voided")), QColor(AppColors::rose500))
            : pill(translator.tr(QStringLiteral("sales.completed")), QColor(AppColors::emerald500));
    if (context.wide) {
        // The weights add up to 6, as they do in the other wide rows, so the identity column takes
        // a third of the shared width in each kind of row.
        columns(frame, {{who, 2},
                        {amount, 1},
                        {inRow({method}, nullptr), 1},
                        {inRow({status}, nullptr), 1},
                        {marker(layoutDirection()), 1}});
        return;
    }
    QVBoxLayout *column = stacked(frame);
    column->addWidget(who);
    column->addWidget(amount);
    column->addWidget(
        inRow({method, status}, actionLabel(translator.tr(QStringLiteral("activity.viewSale")),
                                            QColor(AppColors::primary), layoutDirection())));
}

ActivityAdjustmentListItem::ActivityAdjustmentListItem(const ActivityRowContext &context,
                                                       const StockAdjustment &adjustment,
                                                       std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activityStockRow"));
    const Translator &translator = context.translator;
    // One colour from the adjustment type is used for the tile, the quantity and the badge.
    const QColor ink(adjTypeColors(adjustment.type).ink);
    QFrame *frame = rowFrame(this, "activityStockFace", QString(), std::move(onTap));
    QWidget *who =
        identity(iconTile(AppIcons::inventory2, ink), title(adjustment.productName, false),
                 formatShopDate(adjustment.createdAt, context.format.language));
    QLabel *quantity = figure(adjQuantityText(adjustment.quantity), ink, 16);
    quantity->setObjectName(QStringLiteral("activityStockQuantity"));
    // The type is appended to the translation prefix, so a new adjustment type needs its own
    // activity.type. entry. The reason becomes the note under the badge.
    detailLayout(frame, context.wide, who, quantity,
                 badgeWithNote(translator.tr(QStringLiteral("activity.type.") + adjustment.type),
                               ink, adjustment.reason),
                 translator.tr(QStringLiteral("activity.viewProduct")), layoutDirection());
}

ActivityCustomerListItem::ActivityCustomerListItem(const ActivityRowContext &context,
                                                   const activity::CustomerTransaction &entry,
                                                   std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activityCustomerRow"));
    const Translator &translator = context.translator;
    const bool payment = entry.isPayment();
    const QColor kind(payment ? AppColors::emerald500 : AppColors::rose500);
    QFrame *frame = rowFrame(this, "activityCustomerFace", QString(), std::move(onTap));
    QWidget *who = identity(iconTile(AppIcons::person, kind), title(entry.customerName, false),
                            formatShopDate(entry.createdAt, context.format.language));
    // The sign comes from the kind of entry, not from the amount: a payment of 50 is shown with a
    // plus, and other entries of 50 with a minus.
    QLabel *amount = figure((payment ? u'+' : u'-') + formatMoney(entry.amount, context.format),
                            QColor(payment ? AppColors::emerald600 : AppColors::rose), 16);
    amount->setObjectName(QStringLiteral("activityCustomerAmount"));
    detailLayout(frame, context.wide, who, amount,
                 badgeWithNote(translator.tr(QStringLiteral("customers.type.") + entry.type), kind,
                               entry.notes),
                 translator.tr(QStringLiteral("activity.viewCustomer")), layoutDirection());
}

ActivityDiscountListItem::ActivityDiscountListItem(const ActivityRowContext &context,
                                                   const SaleEvent &event,
                                                   std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activityDiscountRow"));
    const Translator &translator = context.translator;
    // This flag picks the tint, icon, colours and badge text together; the layout is the same for
    // voids and discounts.
    const bool isVoid = event.isVoid();
    const QColor kind(isVoid ? AppColors::rose500 : AppColors::amber500);
    QFrame *frame =
        rowFrame(this, "activityDiscountFace",
                 isVoid ? QStringLiteral("rose") : QStringLiteral("amber"), std::move(onTap));
    QWidget *who = identity(iconTile(isVoid ? AppIcons::block : AppIcons::localOffer, kind),
                            title(u'#' + event.receiptNumber, true),
                            formatShopDate(event.createdAt, context.format.language));
    auto *amount = new QWidget;
    auto *amountLines = new QVBoxLayout(amount);
    amountLines->setContentsMargins(0, 0, 0, 0);
    amountLines->setSpacing(0);
    QLabel *money = figure(formatMoney(event.discount, context.format),
                           QColor(isVoid ? AppColors::rose : AppColors::amber), 16);
    money->setObjectName(QStringLiteral("activityDiscountAmount"));
    amountLines->addWidget(money);
    // Only a positive percentage adds a line under the money, so 15 shows as "15%" and 0 leaves
    // the amount alone.
    if (event.discountPercent > 0) {
        QLabel *percent = muted(QString::number(event.discountPercent) + u'%', 11);
        percent->setObjectName(QStringLiteral("activityDiscountPercent"));
        amountLines->addWidget(percent);
    }
    QWidget *badge = pill(translator.tr(isVoid ? QStringLiteral("activity.eventVoid")
                                               : QStringLiteral("activity.eventDiscount")),
                          kind);
    // A dash stands in for an absent user name so that the cell is not blank. A name that is
    // present but empty is shown as it is.
    QLabel *user = muted(event.userName ? *event.userName : QStringLiteral("—"), 13);
    user->setObjectName(QStringLiteral("activityDiscountUser"));
    if (context.wide) {
        columns(frame, {{who, 2},
                        {amount, 1},
                        {inRow({badge}, nullptr), 1},
                        {user, 1},
                        {marker(layoutDirection()), 1}});
        return;
    }
    QVBoxLayout *column = stacked(frame);
    column->addWidget(who);
    column->addWidget(amount);
    column->addWidget(
        inRow({badge, user}, actionLabel(translator.tr(QStringLiteral("activity.viewSale")),
                                         QColor(AppColors::primary), layoutDirection())));
}

ActivityListHeader::ActivityListHeader(const QList<std::pair<QString, int>> &columns,
                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activityListHeader"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 16, 4);
    row->setSpacing(12);
    for (int i = 0; i < columns.size(); ++i) {
        // The label's width is set by its weight and may be less than its text needs, so it is one
        // that can be elided.
        auto *label = new ElidedLabel(columns.at(i).first.toUpper());
        label->setProperty("muted", true);
        QFont font = label->font();
        font.setPixelSize(11);
        font.setBold(true);
        label->setFont(font);
        // The last label is trailing because the rows end in a marker pushed to that side. With a
        // single column, index 0 is the last; an empty list adds no labels.
        const bool last = i == columns.size() - 1;
        label->setAlignment((last ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter);
        // Same policy as the cells in columns(): weights 2, 1, 1, 1, 1 in a width of 752 leave 672
        // after margins and gaps, giving 224 and four times 112 in header and rows alike.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(label, columns.at(i).second);
    }
}

} // namespace corvanta
