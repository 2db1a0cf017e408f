/*
 * Builds the dashboard's top card in two forms: TodayHero with the day's money, and TodayHeroLite
 * with a sale count or stock counts and no amounts. Both constructors read the provider once and
 * connect to none of its signals, so new state shows when the widget is built again. Each figure
 * follows the same path: a skeleton box while its value is missing and the provider is loading, a
 * dash when it is missing otherwise, else the formatted value. The compact flag selects sizes and
 * also which rows are built. Button callbacks hold a plain pointer to the router, which must
 * outlive these widgets.
 */
#include "features/home/widgets/today_hero.h"

#include "core/i18n/translator.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/query_error_state.h"
#include "core/widgets/tap_card.h"
#include "core/widgets/trailing_or_under_layout.h"
#include "features/home/providers/home_provider.h"
#include "features/home/widgets/home_blocks.h"
#include "features/home/widgets/home_lists.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Stands for a value that is not known, so that it cannot be mistaken for a real zero.
const QString kDash = QStringLiteral("—");

// Plain text format keeps translated text from being read as markup. The alpha runs from 0 to 255
// and goes through onHero, so captions can be fainter than the figures beside them.
QLabel *whiteLabel(const QString &text, int pixelSize, QFont::Weight weight, int alpha = 255)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColour(onHero(alpha))));
    return label;
}

// The name is both the object name and the id in the style selector, so the style stays on this
// one button. `onTap` must hold a callable, because invoking an empty std::function throws.
QPushButton *whiteButton(const QString &name, char16_t icon, const QString &label,
                         std::function<void()> onTap)
{
    auto *button = new QPushButton(label);
    button->setObjectName(name);
    button->setIcon(IconView::toIcon(icon, 18, QColor(AppColors::indigo700)));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    button->setStyleSheet(QStringLiteral("QPushButton#%1 { background: white; color: %2; border: "
                                         "none; border-radius: 12px; padding: 8px 16px; "
                                         "font-weight: 700; }")
                              .arg(name, QColor(AppColors::indigo700).name()));
    // With the button as context object, the connection and the moved callback go away together
    // with the button.
    QObject::connect(button, &QPushButton::clicked, button, std::move(onTap));
    return button;
}

// A small figure of the hero: caption above its value, or a placeholder bar while loading.
QWidget *figureCell(const QString &name, const QString &caption, const QString &value,
                    bool negative, bool placeholder)
{
    auto *cell = new QWidget;
    cell->setObjectName(name);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(whiteLabel(caption.toUpper(), 11, QFont::DemiBold, 170));
    // The value is ignored in this branch, so a caller may pass an empty one while loading. The
    // label named with the "Value" suffix, such as homeTodayProfitValue, exists only in the other
    // branch.
    if (placeholder) {
        column->addWidget(homeSkeletonBox(72, 18, 6, true));
    } else {
        auto *figure = new FittedLabel(value);
        figure->setObjectName(name + QStringLiteral("Value"));
        QFont font = figure->font();
        font.setPixelSize(17);
        font.setWeight(QFont::Bold);
        figure->setFont(font);
        figure->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg(negative ? QColor(AppColors::rose200).name() : QStringLiteral("white")));
        column->addWidget(figure);
    }
    return cell;
}

} // namespace

// Adds the queued sales to the summary's revenue: 1000 in the summary and 250 queued give 1250.
// Without a summary the result is empty even when sales are queued, since the queued part alone
// would look like the whole day.
std::optional<double> TodayHero::takings(const HomeProvider &home)
{
    if (!home.summary())
        return std::nullopt;
    return home.summary()->totalRevenue + home.queuedShown().total;
}

// Counts the same sales that takings() adds up, so the title and the amount agree. Zero can also
// mean that there is no summary; the callers must check for one before they show or interpret it.
qint64 TodayHero::saleCount(const HomeProvider &home)
{
    return home.summary() ? home.summary()->saleCount + home.queuedShown().count : 0;
}

// Lays out the card from top to bottom: title line, amount, notes, then the strip or the week, and
// last the day-close button. The state is condensed into a few constants first, and the branches
// below test those, so that all rows judge the same moment.
TodayHero::TodayHero(const Translator &translator, const FormatContext &format, Router &router,
                     HomeProvider &home, std::function<void()> onCountDrawer, bool compact,
                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeTodayHero"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *hero = new HeroCard(compact);
    outer->addWidget(hero);
    QVBoxLayout *column = hero->column();
    Router *routes = &router;
    // Shared by the pill and the amount card, so both open the same report. It captures only the
    // router pointer and can safely be copied into callbacks that run after the constructor.
    auto openReports = [routes] {
        ReturnToNavigation::goWithReturn(*routes, u"/reports?period=today");
    };

    const std::optional<ReportSummary> &summary = home.summary();
    const std::optional<double> takings = TodayHero::takings(home);
    const qint64 count = saleCount(home);
    // Net profit where the backend has it, else the gross one (a plain number: GCC 12 at -O3
    // warns falsely about an optional double here).
    const double profit = summary ? summary->netProfit.value_or(summary->totalProfit) : 0;
    // Zero without a summary, which also keeps the note about it hidden while loading.
    const double untracked = summary ? summary->untrackedRevenue : 0;
    // True only when a summary is there and both figures are zero, so a day still loading is not
    // announced as empty. Queued sales count: a zero summary with one queued sale gives count 1,
    // and the normal figures stay.
    const bool noSales = summary && count == 0 && takings == 0.0;
    // Computed once, because the bars and the compact form's yesterday figure both use it.
    const std::optional<QList<TrendDay>> week =
        home.trend() ? std::optional(fillWeek(*home.trend(), home.shopNow())) : std::nullopt;
    // A reload with data already present keeps showing that data; skeletons appear only where
    // there is nothing yet. The amount and the week are judged apart, so one can arrive before the
    // other.
    const bool amountPlaceholder = !summary && home.isLoading();
    const bool weekPlaceholder = !week && home.isLoading();

    // Title line with the pill to today's report.
    auto *titleRow = new QHBoxLayout;
    QString titleText = translator.tr(QStringLiteral("home.todayTakings")).toUpper();
    // The count joins the title only once a summary exists; before that saleCount() would put a
    // misleading zero here.
    if (summary)
        titleText += QStringLiteral("  ") +
                     translator.trParams(QStringLiteral("home.salesToday"),
                                         {{QStringLiteral("count"), formatNumber(count, format)}});
    auto *title = new ElidedLabel(titleText);
    title->setObjectName(QStringLiteral("homeTodayTitle"));
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600;")
                             .arg(cssColour(onHero(200))));
    titleRow->addWidget(title, 1);
    auto *pill = new QPushButton(translator.tr(QStringLiteral("nav.reports")));
    pill->setObjectName(QStringLiteral("homeTodayReports"));
    pill->setCursor(Qt::PointingHandCursor);
    pill->setStyleSheet(QStringLiteral("QPushButton#homeTodayReports { background: %1; color: "
                                       "white; border: none; border-radius: 12px; padding: 4px "
                                       "12px; font-size: 12px; }")
                            .arg(cssColour(onHero(40))));
    connect(pill, &QPushButton::clicked, this, openReports);
    titleRow->addWidget(pill);
    column->addLayout(titleRow);

    // The error takes the place of all that follows, the day-close button included; the title and
    // the pill to the reports are already in place and stay.
    if (home.summaryError()) {
        column->addWidget(homeErrorBanner(translator, home, home.summaryError(), true));
        return;
    }

    // Created without a parent, because the layout that takes it is chosen further down.
    auto *amount = new TapCard(openReports);
    amount->setObjectName(QStringLiteral("homeTodayAmount"));
    amount->setCursor(Qt::PointingHandCursor);
    auto *amountColumn = new QVBoxLayout(amount);
    amountColumn->setContentsMargins(0, 0, 0, 0);
    if (amountPlaceholder) {
        // The height stays close to the figure's font size, 32 for 30 pixels and 44 for 40, so the
        // card moves little when the amount arrives.
        amountColumn->addWidget(homeSkeletonBox(180, compact ? 32 : 44, 8, true));
    } else {
        auto *figure = new FittedLabel(takings ? formatTotal(*takings, format) : kDash);
        figure->setObjectName(QStringLiteral("homeTodayTakings"));
        figure->setTabularFigures(true);
        QFont big = figure->font();
        big.setPixelSize(compact ? 30 : 40);
        big.setWeight(QFont::ExtraBold);
        figure->setFont(big);
        figure->setStyleSheet(QStringLiteral("color: white;"));
        amountColumn->addWidget(figure);
    }
    // These texts serve the wide chips and the compact strip alike. The profit constant is 0
    // without a summary, so the summary is tested here to show a dash instead.
    const QString profitText = summary ? formatTotal(profit, format) : kDash;
    const QString expensesText = summary ? formatTotal(summary->totalExpenses, format) : kDash;
    const bool negativeProfit = summary && profit < 0;
    // Returns null for a user who may not sell, and the caller then adds no button. The captured
    // references are fine only because it is called within this constructor; the inner click
    // callback keeps just the router pointer.
    auto sellNow = [this, routes, &translator, &home]() -> QWidget * {
        if (!home.canSell())
            return nullptr;
        return whiteButton(QStringLiteral("homeTodaySellNow"), AppIcons::pointOfSale,
                           translator.tr(QStringLiteral("home.sellNow")),
                           [routes] { routes->go(u"/pos"); });
    };

    // The wide form puts profit and expenses next to the amount, and leaves them out on a day
    // without sales. The compact form always goes to the other branch and shows them in its strip
    // below, so the names homeTodayProfit and homeTodayExpenses occur once per card.
    if (!compact && !noSales) {
        auto *chips = new QWidget;
        auto *chipRow = new QHBoxLayout(chips);
        chipRow->setContentsMargins(0, 0, 0, 0);
        chipRow->setSpacing(16);
        chipRow->addWidget(figureCell(QStringLiteral("homeTodayProfit"),
                                      translator.tr(QStringLiteral("home.profit")), profitText,
                                      negativeProfit, amountPlaceholder));
        chipRow->addWidget(figureCell(QStringLiteral("homeTodayExpenses"),
                                      translator.tr(QStringLiteral("home.expenses")), expensesText,
                                      false, amountPlaceholder));
        auto *amountLine = new QWidget;
        amountLine->setObjectName(QStringLiteral("homeTodayAmountLine"));
        new TrailingOrUnderLayout(amount, chips, 16, amountLine);
        column->addWidget(amountLine);
    } else {
        auto *amountRow = new QHBoxLayout;
        amountRow->setSpacing(16);
        amountRow->addWidget(amount, 1);
        // Only the compact form has its bars beside the amount; the wide one draws them in a row
        // of their own further down. If the week is missing and nothing is loading, the amount
        // takes the full width.
        if (compact && (week || weekPlaceholder)) {
            if (week)
                amountRow->addWidget(new MiniTrend(translator, format, *week, true));
            else
                amountRow->addWidget(homeSkeletonBox(90, 36, 8, true));
        }
        column->addLayout(amountRow);
    }

    // Tells how much of the revenue the profit does not account for.
    if (untracked > 0 && !noSales) {
        auto *note = new QLabel(
            translator.trParams(QStringLiteral("reports.profitUnknownOn"),
                                {{QStringLiteral("amount"), formatTotal(untracked, format)}}));
        note->setObjectName(QStringLiteral("homeTodayUntracked"));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setStyleSheet(
            QStringLiteral("color: %1; font-size: 12px;").arg(QColor(AppColors::amber500).name()));
        column->addWidget(note);
    }
    if (noSales) {
        auto *row = new QHBoxLayout;
        auto *none =
            whiteLabel(translator.tr(QStringLiteral("home.noSalesYet")), 14, QFont::Normal, 210);
        none->setObjectName(QStringLiteral("homeTodayNoSales"));
        none->setWordWrap(true);
        row->addWidget(none, 1);
        if (QWidget *button = sellNow())
            row->addWidget(button);
        column->addLayout(row);
    }

    // The equal stretch gives the cells the same width, whether two or three of them are present.
    if (compact) {
        auto *strip = new QHBoxLayout;
        strip->setSpacing(12);
        strip->addWidget(figureCell(QStringLiteral("homeTodayProfit"),
                                    translator.tr(QStringLiteral("home.profit")), profitText,
                                    negativeProfit, amountPlaceholder),
                         1);
        strip->addWidget(figureCell(QStringLiteral("homeTodayExpenses"),
                                    translator.tr(QStringLiteral("home.expenses")), expensesText,
                                    false, amountPlaceholder),
                         1);
        // The translated text has a slot for the amount. Filling it with nothing and trimming the
        // leftover space leaves the bare caption, since the cell shows the amount on its own line.
        const QString yesterdayLabel =
            translator.trParams(QStringLiteral("home.yesterday"), {{QStringLiteral("amount"), {}}})
                .trimmed();
        // Relies on today being the last entry: in a week of seven, yesterday is index 5. The size
        // check keeps the index from going below zero.
        if (week && week->size() >= 2) {
            strip->addWidget(figureCell(QStringLiteral("homeTodayYesterday"), yesterdayLabel,
                                        formatTotal(week->at(week->size() - 2).revenue, format),
                                        false, false),
                             1);
        } else if (weekPlaceholder) {
            strip->addWidget(figureCell(QStringLiteral("homeTodayYesterday"), yesterdayLabel,
                                        QString(), false, true),
                             1);
        }
        // The wide form has no yesterday cell, because MiniTrend adds that figure itself when it
        // is not compact. Without a week and without loading, neither the line nor the bars are
        // built.
        column->addLayout(strip);
    } else if (week) {
        auto *rule = new QFrame;
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: %1;").arg(cssColour(onHero(40))));
        column->addWidget(rule);
        column->addWidget(new MiniTrend(translator, format, *week, false));
    } else if (weekPlaceholder) {
        auto *rule = new QFrame;
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: %1;").arg(cssColour(onHero(40))));
        column->addWidget(rule);
        auto *bars = new QHBoxLayout;
        // Seven boxes, as many as the bars that will replace them.
        for (int i = 0; i < 7; ++i)
            bars->addWidget(homeSkeletonBox(14, 56, 7, true));
        column->addLayout(bars);
    }

    // Last use of the callback, so it can be moved into the button.
    if (home.dayNotClosed()) {
        column->addWidget(whiteButton(QStringLiteral("homeTodayCountDrawer"), AppIcons::lockOutline,
                                      translator.tr(QStringLiteral("home.countDrawer")).toUpper(),
                                      std::move(onCountDrawer)));
    }
}

// Chooses one of two cards by whether the user may sell. A seller gets the number of today's sales
// with a button to the till, and the constructor returns early; anyone else gets the low and
// out-of-stock counts with buttons to the inventory and a new purchase.
TodayHeroLite::TodayHeroLite(const Translator &translator, const FormatContext &format,
                             Router &router, HomeProvider &home, bool compact, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeTodayLite"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *hero = new HeroCard(compact);
    outer->addWidget(hero);
    QVBoxLayout *column = hero->column();
    Router *routes = &router;
    // Used as font size and as skeleton height, so a placeholder is about as tall as the number it
    // stands in for.
    const int bigSize = compact ? 26 : 34;

    if (home.canSell()) {
        auto *caption = whiteLabel(translator.tr(QStringLiteral("home.todayTakings")).toUpper(), 12,
                                   QFont::DemiBold, 200);
        QWidget *figure = nullptr;
        // The error comes first, then loading, then the count. A missing count after loading puts
        // the dash into the same translated sentence, so the wording stays whole.
        if (home.summaryError()) {
            figure = homeErrorBanner(translator, home, home.summaryError(), true);
        } else if (!home.todaySaleCount() && home.isLoading()) {
            figure = homeSkeletonBox(160, bigSize, 8, true);
        } else {
            const QString count = home.todaySaleCount()
                                      ? formatNumber(double(*home.todaySaleCount()), format)
                                      : kDash;
            auto *big = new ElidedLabel(translator.trParams(QStringLiteral("home.salesCount"),
                                                            {{QStringLiteral("count"), count}}));
            big->setObjectName(QStringLiteral("homeLiteSales"));
            QFont font = big->font();
            font.setPixelSize(bigSize);
            font.setWeight(QFont::ExtraBold);
            big->setFont(font);
            big->setStyleSheet(QStringLiteral("color: white;"));
            figure = big;
        }
        // Needs no check of its own, as this branch is only reached by users who may sell.
        QPushButton *sell = whiteButton(QStringLiteral("homeLiteSellNow"), AppIcons::pointOfSale,
                                        translator.tr(QStringLiteral("home.sellNow")).toUpper(),
                                        [routes] { routes->go(u"/pos"); });
        // The compact form sets the button to the right of the texts. An error banner is stacked
        // instead, in compact form too, so that it gets the whole width.
        if (compact && !home.summaryError()) {
            auto *row = new QHBoxLayout;
            auto *texts = new QVBoxLayout;
            texts->addWidget(caption);
            texts->addWidget(figure);
            row->addLayout(texts, 1);
            row->addWidget(sell, 0, Qt::AlignVCenter);
            column->addLayout(row);
        } else {
            column->addWidget(caption);
            column->addWidget(figure);
            column->addWidget(sell);
        }
        return;
    }

    column->addWidget(whiteLabel(translator.tr(QStringLiteral("home.runningLow")).toUpper(), 12,
                                 QFont::DemiBold, 200));
    auto *counts = new QHBoxLayout;
    counts->setSpacing(24);
    // Builds one number with its caption. A missing value gives a skeleton while loading and a
    // dash afterwards, whereas a real zero is shown as a number. The skeleton carries no object
    // name, so the box can be found by name only once loading is over. Capturing everything by
    // reference is fine because the lambda is called only within this constructor.
    auto countView = [&](const QString &name, const std::optional<qint64> &value,
                         const QString &label, QRgb colour) -> QWidget * {
        if (!value && home.isLoading())
            return homeSkeletonBox(90, bigSize, 8, true);
        auto *box = new QWidget;
        box->setObjectName(name);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto *number = whiteLabel(value ? formatNumber(double(*value), format) : kDash, bigSize,
                                  QFont::ExtraBold);
        number->setObjectName(name + QStringLiteral("Value"));
        row->addWidget(number);
        // The leading spaces set the caption apart from the number, and the plain text format
        // keeps them from being collapsed.
        auto *caption = new QLabel(QStringLiteral("  ") + label.toUpper());
        caption->setTextFormat(Qt::PlainText);
        caption->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 700;")
                                   .arg(QColor(colour).name()));
        row->addWidget(caption, 0, Qt::AlignBottom);
        return box;
    };
    counts->addWidget(countView(QStringLiteral("homeLiteLow"), home.lowStockCount(),
                                translator.tr(QStringLiteral("inventory.lowStockShort")),
                                AppColors::amber500));
    counts->addWidget(countView(QStringLiteral("homeLiteOut"), home.outOfStockCount(),
                                translator.tr(QStringLiteral("inventory.outOfStock")),
                                AppColors::rose200));
    // Takes up the spare width, so the two counts stay together at the start of the row.
    counts->addStretch();
    column->addLayout(counts);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(whiteButton(QStringLiteral("homeLiteInventory"), AppIcons::inventory,
                                   translator.tr(QStringLiteral("nav.inventory")).toUpper(),
                                   [routes] {
                                       // Opens the inventory already filtered, to match the
                                       // low-stock count shown above.
                                       ReturnToNavigation::goWithReturn(*routes,
                                                                        u"/inventory?filter=low");
                                   }),
                       1);
    buttons->addWidget(
        whiteButton(QStringLiteral("homeLitePurchase"), AppIcons::localShipping,
                    translator.tr(QStringLiteral("home.actionPurchase")).toUpper(),
                    [routes] { ReturnToNavigation::goWithReturn(*routes, u"/purchases/new"); }),
        1);
    column->addLayout(buttons);
}

} // namespace corvanta
