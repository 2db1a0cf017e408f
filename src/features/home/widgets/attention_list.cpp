/*
 * Builds the attention card from a list of rows in one pass, all of it in the constructor. Each
 * row gets its colours and icon from one switch, its sentence from a second and its tap target
 * from a third, so a new kind has to be added to all three. The translator and format are used
 * just while building, but the tap handlers keep a pointer to the router, which therefore has to
 * outlive the card. With no rows, a placeholder or an all-clear panel takes their place.
 */
#include "features/home/widgets/attention_list.h"

#include "core/i18n/translator.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/tap_card.h"
#include "features/home/widgets/home_blocks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

namespace {

struct KindLook
{
    // Used opaque for the badge and again at low opacity for the row's fill and border.
    QRgb accent;
    char16_t icon;
    // Ends the row's object name and so becomes part of a style sheet selector; keep it to
    // letters.
    const char *name;
};

KindLook lookOf(AttentionKind kind)
{
    // Without a default, the compiler can warn when a new kind has no case; the return below
    // covers a value outside the enum.
    switch (kind) {
    case AttentionKind::unsynced:
        return {AppColors::sky500, AppIcons::cloudOff, "Unsynced"};
    case AttentionKind::closeDay:
        return {AppColors::teal500, AppIcons::lockOutline, "CloseDay"};
    case AttentionKind::customersDue:
        return {AppColors::amber500, AppIcons::group, "CustomersDue"};
    case AttentionKind::outOfStock:
        return {AppColors::error, AppIcons::remove, "OutOfStock"};
    case AttentionKind::lowStock:
        return {AppColors::orange500, AppIcons::warningAmber, "LowStock"};
    case AttentionKind::supplierDue:
        return {AppColors::rose500, AppIcons::localShipping, "SupplierDue"};
    }
    return {AppColors::muted, AppIcons::info, "Unknown"};
}

QWidget *rowView(const QString &text, AttentionKind kind, std::function<void()> onTap)
{
    const KindLook look = lookOf(kind);
    auto *panel = new TapCard(std::move(onTap));
    const QString name = QStringLiteral("homeAttention") + QLatin1String(look.name);
    panel->setObjectName(name);
    // A custom widget class does not draw its style sheet background without this attribute.
    panel->setAttribute(Qt::WA_StyledBackground);
    QColor fill(look.accent);
    fill.setAlphaF(0.07);
    QColor border(look.accent);
    border.setAlphaF(0.25);
    // Qt style sheets write the namespace separator as two dashes. The object name limits the rule
    // to this one panel, and HexArgb keeps the alpha that plain name() would drop, leaving a solid
    // block of colour.
    panel->setStyleSheet(QStringLiteral("corvanta--TapCard#%1 { background: %2; border: 1px solid "
                                        "%3; border-radius: 12px; }")
                             .arg(name, fill.name(QColor::HexArgb), border.name(QColor::HexArgb)));
    panel->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(homeBadge(look.icon, QColor(look.accent), 32));
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("homeAttentionText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The label takes the spare width, which keeps the chevron at the row's far edge and gives
    // long text room to wrap.
    row->addWidget(label, 1);
    row->addWidget(new IconView(AppIcons::chevronRight, 20, QColor(AppColors::faint)));
    return panel;
}

QWidget *allClear(const Translator &translator)
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("homeAllClear"));
    // Selected by name so that the border does not spread to the labels, which are frames too.
    panel->setStyleSheet(
        QStringLiteral("QFrame#homeAllClear { background: %1; border: 1px solid "
                       "%2; border-radius: 12px; }")
            .arg(QColor(AppColors::emerald50).name(), QColor(AppColors::emerald200).name()));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(homeBadge(AppIcons::checkCircle, QColor(AppColors::emerald500), 40));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(translator.tr(QStringLiteral("home.allClear")));
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *line = new QLabel(translator.tr(QStringLiteral("home.allClearDesc")));
    line->setTextFormat(Qt::PlainText);
    line->setProperty("muted", true);
    line->setWordWrap(true);
    texts->addWidget(title);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    return panel;
}

} // namespace

QString AttentionList::rowText(const Translator &translator, const FormatContext &format,
                               const AttentionRow &row)
{
    // Both figures are formatted before the switch, so a missing one reads as 0 and a case simply
    // takes what its sentence needs.
    const QString count = formatNumber(double(row.count.value_or(0)), format);
    const QString amount = formatTotal(row.amount.value_or(0), format);
    const QString countName = QStringLiteral("count");
    const QString amountName = QStringLiteral("amount");
    switch (row.kind) {
    case AttentionKind::unsynced:
        return translator.trParams(QStringLiteral("home.attnUnsynced"), {{countName, count}});
    case AttentionKind::closeDay:
        return translator.tr(QStringLiteral("home.attnCloseDay"));
    case AttentionKind::customersDue:
        return translator.trParams(QStringLiteral("home.attnDue"),
                                   {{amountName, amount}, {countName, count}});
    case AttentionKind::outOfStock:
        return translator.trParams(QStringLiteral("home.attnOutOfStock"), {{countName, count}});
    case AttentionKind::lowStock:
        return translator.trParams(QStringLiteral("home.attnLowStock"), {{countName, count}});
    case AttentionKind::supplierDue:
        return translator.trParams(QStringLiteral("home.attnSupplierDue"), {{amountName, amount}});
    }
    return {};
}

AttentionList::AttentionList(const Translator &translator, const FormatContext &format,
                             Router &router, const QList<AttentionRow> &rows, bool loaded,
                             std::function<void()> onCountDrawer, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeAttention"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new HomeCard;
    outer->addWidget(card);
    // Counts rows, not what lies behind them: 4 products out of stock and 2 running low show as 2.
    const std::optional<QString> count =
        rows.isEmpty() ? std::nullopt
                       : std::optional<QString>(formatNumber(double(rows.size()), format));
    card->column()->addWidget(homeSectionHeader(
        {.title = translator.tr(QStringLiteral("home.attention")),
         .icon = AppIcons::warningAmber,
         .accent = QColor(rows.isEmpty() ? AppColors::emerald500 : AppColors::rose500),
         .count = count,
         .objectName = QStringLiteral("homeAttentionHeader")}));
    if (rows.isEmpty()) {
        // The loaded flag matters just for an empty list; rows that exist are shown whatever its
        // value.
        card->column()->addWidget(loaded ? allClear(translator) : homeSkeletonRows(2, 52));
        return;
    }
    // A plain pointer can be copied into each handler; none of them owns the router.
    Router *routes = &router;
    for (const AttentionRow &row : rows) {
        std::function<void()> onTap;
        switch (row.kind) {
        case AttentionKind::unsynced:
            onTap = [routes] { ReturnToNavigation::goWithReturn(*routes, u"/sales"); };
            break;
        case AttentionKind::closeDay:
            // Copied, not moved, since the parameter is shared by the whole loop.
            onTap = onCountDrawer;
            break;
        case AttentionKind::customersDue:
            onTap = [routes] { ReturnToNavigation::goWithReturn(*routes, u"/customers"); };
            break;
        case AttentionKind::outOfStock:
            onTap = [routes] {
                ReturnToNavigation::goWithReturn(*routes, u"/inventory?filter=out");
            };
            break;
        case AttentionKind::lowStock:
            onTap = [routes] {
                ReturnToNavigation::goWithReturn(*routes, u"/inventory?filter=low");
            };
            break;
        case AttentionKind::supplierDue:
            onTap = [routes] { ReturnToNavigation::goWithReturn(*routes, u"/purchases"); };
            break;
        }
        // The handler is moved into the row as its last use; adding the row to the card's layout
        // hands the widget to the card.
        card->column()->addWidget(
            rowView(rowText(translator, format, row), row.kind, std::move(onTap)));
    }
}

} // namespace corvanta
