/*
 * Builds the tile grid from the user's rights and from the sheets the application passed in. The
 * constructor first collects plain Tile records in display order, then turns each into a card and
 * places it by its index. A tap goes to a route, runs a sheet through runRecordingSheet, or calls
 * the day-close callback. Rights and sheets are read once, during construction, so a change of
 * either shows only in a newly built widget. The router is captured as a plain pointer and must
 * outlive the tiles.
 */
#include "features/home/widgets/quick_actions.h"

#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/tap_card.h"
#include "features/home/providers/home_provider.h"
#include "features/home/widgets/home_blocks.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Sets both the cell of each tile and the number of stretched columns, so the two stay in step.
constexpr int kColumns = 3;

struct Tile
{
    QString labelKey;
    char16_t icon;
    QRgb accent;
    // Serves as the object name and as the id in the card's style selector, so it must be unique
    // in the grid and a valid selector id.
    QString name;
    std::function<void()> onTap;
};

// Opens a sheet that may record something; the dashboard reloads only when it did.
QCoro::Task<> runRecordingSheet(std::function<QCoro::Task<bool>(QWidget *)> sheet,
                                QPointer<QWidget> context, QPointer<HomeProvider> home)
{
    // The tiles drop the returned task, so nobody would see an exception that left this coroutine.
    // One thrown by the sheet or by the reload ends in the report below.
    try {
        QWidget *parent = context;
        QCoro::Task<bool> opened = sheet(parent);
        const bool recorded = co_await std::move(opened);
        // The provider can be destroyed while the sheet is open; the QPointer is null then and the
        // reload is skipped.
        if (recorded && home)
            co_await home->fetchAll();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("home: quick action"));
    }
}

QWidget *tileWidget(const Translator &translator, const Tile &tile)
{
    auto *card = new TapCard(tile.onTap);
    card->setObjectName(tile.name);
    QColor tint(tile.accent);
    tint.setAlphaF(0.08);
    QColor border(tile.accent);
    border.setAlphaF(0.25);
    // A QWidget subclass needs this attribute for the stylesheet's background to be painted.
    card->setAttribute(Qt::WA_StyledBackground);
    // Qt selectors write the namespace separator as two dashes. HexArgb carries the alpha set
    // above; the plain colour name would drop it and paint the tile solid.
    card->setStyleSheet(
        QStringLiteral("corvanta--TapCard#%1 { background: %2; border: 1px solid %3; "
                       "border-radius: 16px; }")
            .arg(tile.name, tint.name(QColor::HexArgb), border.name(QColor::HexArgb)));
    card->setCursor(Qt::PointingHandCursor);
    card->setMinimumHeight(96);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(8);
    column->addWidget(homeBadge(tile.icon, QColor(tile.accent), 40), 0, Qt::AlignHCenter);
    auto *label = new ElidedLabel(translator.tr(tile.labelKey), 2);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont strong = label->font();
    strong.setPixelSize(13);
    strong.setWeight(QFont::DemiBold);
    label->setFont(strong);
    column->addWidget(label);
    return card;
}

} // namespace

QuickActions::QuickActions(const Translator &translator, Router &router, HomeProvider &home,
                           const HomeSheets &sheets, std::function<void()> onCountDrawer,
                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeQuickActions"));
    QPointer<HomeProvider> state(&home);
    Router *routes = &router;
    QList<Tile> tiles;
    if (home.canSell()) {
        tiles.append({QStringLiteral("home.actionSell"), AppIcons::pointOfSale, AppColors::blue500,
                      QStringLiteral("homeActionSell"), [routes] { routes->go(u"/pos"); }});
        // An empty std::function means the application offers no such sheet, and the tile is left
        // out. The callback keeps its own copy of the sheet, since `sheets` is only borrowed for
        // the constructor.
        if (sheets.receivePayment) {
            tiles.append({QStringLiteral("home.actionReceiveDue"), AppIcons::payments,
                          AppColors::amber500, QStringLiteral("homeActionReceiveDue"),
                          [this, sheet = sheets.receivePayment, state] {
                              runRecordingSheet(sheet, this, state);
                          }});
        }
    }
    if (home.isManager() && sheets.quickExpense) {
        tiles.append({QStringLiteral("home.actionExpense"), AppIcons::moneyOff, AppColors::rose500,
                      QStringLiteral("homeActionExpense"),
                      [this, sheet = sheets.quickExpense, state] {
                          runRecordingSheet(sheet, this, state);
                      }});
    }
    if (home.canManageProducts()) {
        tiles.append({QStringLiteral("home.actionPurchase"), AppIcons::localShipping,
                      AppColors::orange500, QStringLiteral("homeActionPurchase"),
                      [routes] { ReturnToNavigation::goWithReturn(*routes, u"/purchases/new"); }});
        tiles.append({QStringLiteral("home.actionProduct"), AppIcons::add, AppColors::violet500,
                      QStringLiteral("homeActionProduct"),
                      [routes] { ReturnToNavigation::goWithReturn(*routes, u"/products/new"); }});
    }
    // The sheet is only tested for presence here; the tap runs onCountDrawer.
    if (home.isManager() && sheets.dayClose) {
        tiles.append({QStringLiteral("home.actionCloseDay"), AppIcons::lockOutline,
                      AppColors::teal500, QStringLiteral("homeActionCloseDay"), onCountDrawer});
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *title = new QLabel(translator.tr(QStringLiteral("home.quickActions")).toUpper());
    title->setTextFormat(Qt::PlainText);
    title->setProperty("muted", true);
    QFont small = title->font();
    small.setPixelSize(12);
    small.setBold(true);
    title->setFont(small);
    column->addWidget(title);
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    // Fills row by row: with three columns, index 4 lands in row 1, column 1.
    for (int i = 0; i < tiles.size(); ++i)
        grid->addWidget(tileWidget(translator, tiles.at(i)), i / kColumns, i % kColumns);
    // Columns without a tile are stretched too, so one or two tiles keep their third of the width
    // and do not spread over the row.
    for (int col = 0; col < kColumns; ++col)
        grid->setColumnStretch(col, 1);
    column->addLayout(grid);
}

} // namespace corvanta
