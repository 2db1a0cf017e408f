/*
 * Shows a shop's figures for a chosen period, all read from one ReportsProvider. build() makes the
 * frame for the current language and window width class, then renderToggle() and renderBody() fill
 * it, and both run again whenever the provider reports a change. Input such as period steps, a
 * picked range or a refresh goes to the provider and comes back through that signal. The tiles and
 * the strip are made anew on each render, while the cards below them are kept until the frame is
 * rebuilt or the tax card has to come or go.
 */
#include "features/reports/screens/reports_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/network/api_client.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/providers/store_switch.h"
#include "core/router/route_location.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/shop/time_zones.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/date_pickers.h"
#include "core/widgets/fitting_scroll_area.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/layout_clearing.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/query_error_state.h"
#include "core/widgets/stat_card.h"
#include "core/widgets/stat_hero.h"
#include "core/widgets/stat_strip.h"
#include "core/widgets/window_size.h"
#include "features/reports/providers/reports_provider.h"
#include "features/reports/widgets/period_toggle.h"
#include "features/reports/widgets/sales_trend_chart.h"
#include "features/reports/widgets/tax_breakdown_card.h"
#include "features/reports/widgets/top_products_card.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kMaxContentWidth = 1280;

// With no user, shopTimeZone() gets neither a zone nor a country and has to settle on a zone
// alone.
QString timeZoneOf(const AppContext &app)
{
    const std::optional<UserInfo> &user = app.auth->user();
    return user ? shopTimeZone(user->organizationTimezone, user->country)
                : shopTimeZone(std::nullopt, std::nullopt);
}

std::optional<ShopTaxSettings> taxSettingsOf(const AppContext &app)
{
    const std::optional<UserInfo> &user = app.auth->user();
    return user ? user->organizationTax : std::nullopt;
}

// No user, no tax settings and settings that are switched off all count as off.
bool taxOn(const AppContext &app)
{
    const std::optional<ShopTaxSettings> tax = taxSettingsOf(app);
    return tax && tax->enabled;
}

// Window widths at which the page changes its form: toggle and button widths, pull-to-refresh
// and the cards side by side.
int widthClass(int width)
{
    // Class 2 puts the chart beside the top products, and class 0 is the narrow form. Sizes within
    // one class count as equal, so dragging the window rebuilds the page only when a breakpoint is
    // crossed.
    if (width >= Breakpoints::large)
        return 2;
    return width >= Breakpoints::medium ? 1 : 0;
}

// Two cards to a row, the cells of a row equally tall; a missing last cell stays empty.
QWidget *grid(const QList<QWidget *> &cards)
{
    auto *holder = new QWidget;
    auto *cells = new QGridLayout(holder);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(16);
    // Fills row by row: card 2 goes to row 1, column 0, and card 3 to row 1, column 1. Both
    // columns get the same stretch below.
    for (int i = 0; i < cards.size(); ++i)
        cells->addWidget(cards.at(i), i / 2, i % 2);
    cells->setColumnStretch(0, 1);
    cells->setColumnStretch(1, 1);
    return holder;
}

// Sets only what the four tiles have in common; hint, tintValue and onTap keep their defaults
// until the caller sets them.
StatCard::Options cardOptions(char16_t icon, StatTone tone, QString label, QString value)
{
    StatCard::Options options;
    options.icon = icon;
    options.tone = tone;
    options.label = std::move(label);
    options.value = std::move(value);
    return options;
}

} // namespace

// Sends two things at once: the range the provider works out for the period, which selects the
// sales, and the period with its custom bounds, which the product page only hands back on return.
QString productSalesLocationFor(const ReportsProvider &provider)
{
    const ReportsProvider::Range range = provider.range();
    return RouteLocation{QStringLiteral("/reports/product-sales"),
                         {{QStringLiteral("from"), range.from},
                          {QStringLiteral("to"), range.to},
                          {QStringLiteral("period"), provider.period()},
                          {QStringLiteral("customFrom"), provider.customFrom()},
                          {QStringLiteral("customTo"), provider.customTo()}}}
        .toString();
}

// The provider gets the time zone once, here, while the tax setting is also followed later through
// followTaxSettings(). Absent route values become empty strings.
ReportsScreen::ReportsScreen(AppContext &app, Router &router, ReportsRouteArgs args,
                             QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(
          new ReportsProvider(*app.api, *app.translator, *app.clock,
                              args.period.value_or(QString()), args.customFrom.value_or(QString()),
                              args.customTo.value_or(QString()), timeZoneOf(app), taxOn(app), this))
    , _dayCloseDue(args.openDayClose)
{
    setObjectName(QStringLiteral("reportsScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    connect(_provider, &ReportsProvider::changed, this, [this] {
        // The toggle names the period on screen.
        renderToggle();
        renderBody();
    });
    connect(app.auth, &AuthProvider::changed, this, &ReportsScreen::followTaxSettings);
    // Compares classes rather than sizes, so most resizes end here without a rebuild.
    new WindowSize(this, [this](QSize size) {
        if (widthClass(size.width()) != _builtWidthClass)
            build();
    });
    new PageActionBinding({{PageActionKind::periodPrev, [this] { stepPeriod(-1); }},
                           {PageActionKind::periodNext, [this] { stepPeriod(+1); }}},
                          this);
    followStoreSwitchesFromFirstStore(this, app.appState,
                                      [this] { _provider->resetForStoreSwitch(); });
    build();
}

// The provider is a child, and the QWidget base deletes children after this class's members are
// gone but before QObject drops the connections. Cutting them here keeps a late change signal from
// rendering into a half-destroyed screen.
ReportsScreen::~ReportsScreen()
{
    _provider->disconnect(this);
}

void ReportsScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Queued because the event is still on its way through the children that build() replaces.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &ReportsScreen::build, Qt::QueuedConnection);
}

void ReportsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_dayCloseDue) {
        // Once per opening of the location, however often the page is shown again.
        _dayCloseDue = false;
        // Queued so that the show event is over before the sheet opens on top of the page. If the
        // screen is destroyed first, Qt drops the call.
        QMetaObject::invokeMethod(
            this, [this] { openDayClose(); }, Qt::QueuedConnection);
    }
}

void ReportsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The tile layout follows the screen's own width, not the window's, so it can change while the
    // width class stays the same. _builtTiles is empty until the first render, and before that
    // there is nothing to redo.
    if (_builtTiles && tileLayout() != *_builtTiles)
        renderBody();
}

// The auth provider reports other changes too, so this goes on only when the tax switch differs
// from what the provider was told.
void ReportsScreen::followTaxSettings()
{
    if (taxOn(_app) == _provider->taxEnabled())
        return;
    // Comes before build() so that the new frame is rendered from the updated setting.
    _provider->setTaxEnabled(taxOn(_app));
    build();
}

QCoro::Task<> ReportsScreen::openDayClose()
{
    // The sheet is an optional hook of the app; without it the request does nothing.
    if (!_app.showDayCloseSheet)
        co_return;
    // The callers drop the returned task, so an exception that left this coroutine would reach
    // nobody. It is reported here instead.
    try {
        co_await _app.showDayCloseSheet(this);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("reports: day close"));
    }
}

void ReportsScreen::stepPeriod(int step)
{
    static const QStringList steps{QStringLiteral("today"), QStringLiteral("week"),
                                   QStringLiteral("month")};
    // A custom range counts as position 3, just past the month, so a step back from it lands on
    // the month. A period that is not in the list gives -1, from which either step leads to today.
    const int current =
        _provider->period() == u"custom" ? 3 : int(steps.indexOf(_provider->period()));
    // The ends do not wrap: from today a step back gives -1, clamped to 0, which equals current
    // and changes nothing. From a custom range a step forward gives 4, clamped to 2, so it leads
    // to the month as well.
    const int next = std::clamp(current + step, 0, 2);
    if (next != current)
        _provider->setPeriod(steps.at(next));
}

QString ReportsScreen::productSalesLocation() const
{
    return productSalesLocationFor(*_provider);
}

QCoro::Task<> ReportsScreen::pickCustomRange()
{
    // The screen can be destroyed while the picker is open, and the coroutine would then resume
    // with a dangling this. The guard is tested before anything else is used, including the
    // provider, which is a child of the screen.
    QPointer self(this);
    ReportsProvider *provider = _provider;
    std::optional<DateRange> initial;
    const auto from = parseYmd(provider->customFrom());
    const auto to = parseYmd(provider->customTo());
    // The picker starts from a range only when both bounds parse and are real calendar dates; with
    // just one of them it starts with none.
    if (from && to) {
        const QDate first(std::get<0>(*from), std::get<1>(*from), std::get<2>(*from));
        const QDate last(std::get<0>(*to), std::get<1>(*to), std::get<2>(*to));
        if (first.isValid() && last.isValid())
            initial = DateRange{first, last};
    }
    std::optional<DateRange> picked;
    try {
        // A failure leaves picked empty, so after the report it ends the same way as a cancelled
        // picker.
        picked = co_await showAppDateRangePicker(*_app.translator, *_app.clock, this, initial);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("reports: custom range"));
    }
    if (!self || !picked)
        co_return;
    // Written in the year-month-day form that parseYmd() reads back when the picker is opened
    // again.
    provider->setCustomRange(picked->start.toString(QStringLiteral("yyyy-MM-dd")),
                             picked->end.toString(QStringLiteral("yyyy-MM-dd")));
}

// Works out the room for the tiles from the screen's width, since the layout has to be chosen
// before the tiles exist. A width of 1400 is capped at 1280 and, less two margins of 24, leaves
// 1232.
int ReportsScreen::tilesWidth() const
{
    const int margin = width() >= Breakpoints::wide ? 24 : 16;
    return std::min(width(), kMaxContentWidth) - 2 * margin;
}

ReportsScreen::TileLayout ReportsScreen::tileLayout() const
{
    const int available = tilesWidth();
    // Tested from the widest down. With margins of 24, a screen 1200 wide leaves exactly 1152 and
    // still gets the single row; one pixel less does not.
    if (available >= 1152)
        return TileLayout::row;
    return available >= Breakpoints::wide ? TileLayout::beside : TileLayout::stacked;
}

void ReportsScreen::build()
{
    const Translator &translator = *_app.translator;
    const int windowWidth = window() ? window()->width() : width();
    _builtWidthClass = widthClass(windowWidth);
    // The old content is kept aside until the new one is in the layout. The slots are set to null
    // first because renderToggle() and renderBody() return at once while theirs is missing, rather
    // than filling the outgoing page.
    QWidget *old = _content;
    _content = nullptr;
    _body = nullptr;
    _toggleSlot = nullptr;

    const auto [scroll, page, column] =
        makeCentredPage(windowWidth >= Breakpoints::wide, kMaxContentWidth);
    page->setObjectName(QStringLiteral("reportsPage"));

    // The period toggle: under the title across the width on phones, else in the header's
    // actions, in a strip that scrolls sideways when the toggle is wider than its room.
    _narrow = windowWidth < Breakpoints::medium;
    auto *toggleHolder = new QWidget;
    _toggleSlot = new QHBoxLayout(toggleHolder);
    _toggleSlot->setContentsMargins(0, 0, 0, 0);
    _toggleStrip = nullptr;
    QWidget *actions = nullptr;
    if (!_narrow) {
        // Asks for the whole toggle, and follows it when a new one replaces it.
        _toggleStrip = new FittingScrollArea;
        _toggleStrip->setObjectName(QStringLiteral("reportPeriodStrip"));
        _toggleStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _toggleStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _toggleStrip->setWidget(toggleHolder);
        QScrollBar *bar = _toggleStrip->horizontalScrollBar();
        // Whenever the scroll range changes, the strip moves to its maximum, so a toggle wider
        // than its room shows its far end first. The bar is the context object, so the connection
        // ends with it.
        connect(bar, &QScrollBar::rangeChanged, bar, [bar](int, int max) { bar->setValue(max); });
        actions = _toggleStrip;
    }
    PageHeader::Options header;
    header.title = translator.tr(QStringLiteral("reports.title"));
    header.subtitle = translator.tr(QStringLiteral("reports.desc"));
    header.actions = actions;
    header.onRefresh = [this]() -> QCoro::Task<void> { return _provider->fetchAll(); };
    column->addWidget(new PageHeader(translator, _app.api->cache(), std::move(header)));
    // On wider pages the strip has owned the holder since setWidget(), so the column takes it only
    // here.
    if (_narrow)
        column->addWidget(toggleHolder);
    renderToggle();

    auto *dayClose = new QPushButton(translator.tr(QStringLiteral("dayClose.title")).toUpper());
    dayClose->setObjectName(QStringLiteral("reportDayClose"));
    dayClose->setIcon(IconView::toIcon(AppIcons::pointOfSale, 18, QColor(AppColors::onPrimary)));
    dayClose->setCursor(Qt::PointingHandCursor);
    connect(dayClose, &QPushButton::clicked, this, [this] { openDayClose(); });
    if (_narrow)
        column->addWidget(dayClose);
    else
        column->addWidget(dayClose, 0, Qt::AlignLeading);

    // These widgets belong to the old content and are deleted along with it, so they are forgotten
    // here, not deleted. A null _cards makes showCards() build new cards, which also replaces the
    // pointers to the chart, the top products and the tax card before they are used again.
    _figures.clear();
    _cards = nullptr;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("reportsBody"));
    _body = new QVBoxLayout(body);
    _body->setContentsMargins(0, 0, 0, 0);
    _body->setSpacing(16);
    column->addWidget(body);
    column->addStretch();

    _content = refreshableWhenNarrow(
        windowWidth, _app.api->cache(),
        [this]() -> QCoro::Task<void> { return _provider->fetchAll(); }, scroll);
    layout()->addWidget(_content);
    // Deletion waits for the event loop, since a widget in the old content may still be in the
    // middle of a signal or event.
    if (old) {
        old->hide();
        old->deleteLater();
    }
    renderBody();
}

void ReportsScreen::renderToggle()
{
    // Before build() has made a slot there is nothing to fill; build() calls this itself once it
    // has.
    if (!_toggleSlot)
        return;
    clearLayout(_toggleSlot);
    // Takes the form that build() chose, so a toggle replaced after a period change keeps the
    // width style of its page.
    auto *toggle = new ReportPeriodToggle(*_app.translator, *_provider, _narrow,
                                          [this] { pickCustomRange(); });
    _toggleSlot->addWidget(toggle);
    // The strip is as tall as the toggle, never as tall as the header around it.
    if (_toggleStrip)
        _toggleStrip->setFixedHeight(toggle->sizeHint().height());
}

// Replaces only the figures at the top, which are a loader, an error, or the tiles and the strip.
// The cards below stay in the layout and are updated by showCards().
void ReportsScreen::renderBody()
{
    if (!_body)
        return;
    const Translator &translator = *_app.translator;
    for (QWidget *old : std::as_const(_figures)) {
        old->hide();
        old->deleteLater();
    }
    _figures.clear();
    // Recorded before tiles() runs, which reads it to arrange the tiles, and compared by
    // resizeEvent() to notice when they no longer fit.
    _builtTiles = tileLayout();
    const ReportsProvider &state = *_provider;
    // Loading comes before the error, so a retry replaces the failure message with the loader.
    if (state.loading()) {
        _figures = {new PageLoader(
            translator, {.label = translator.tr(QStringLiteral("reports.loading")).toUpper()})};
    } else if (state.error()) {
        QueryErrorState::Options failure;
        failure.onRetry = [this] { _provider->fetchAll(); };
        failure.message = state.error();
        _figures = {new QueryErrorState(translator, std::move(failure))};
    } else {
        _figures = {tiles(), strip()};
    }
    // Inserting from index 0 keeps the figures above cards left from an earlier render: the tiles
    // take 0, the strip takes 1 and the cards move down to 2.
    for (int i = 0; i < _figures.size(); ++i)
        _body->insertWidget(i, _figures.at(i));
    // Comes after the figures because new cards are appended at the end of the body.
    showCards();
}

QWidget *ReportsScreen::tiles()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    // Without a summary the tiles show zeros rather than staying away.
    const ReportSummary summary = _provider->summary().value_or(ReportSummary{});
    const auto toProductSales = [this] { _router.go(productSalesLocation()); };

    // Today is also what any period not named below falls back to.
    QString pill = translator.tr(QStringLiteral("reports.today"));
    if (_provider->period() == u"week")
        pill = translator.tr(QStringLiteral("reports.thisWeek"));
    else if (_provider->period() == u"month")
        pill = translator.tr(QStringLiteral("reports.thisMonth"));
    else if (_provider->period() == u"custom") {
        pill = translator.tr(QStringLiteral("common.custom"));
        const auto from = parseYmd(_provider->customFrom());
        const auto to = parseYmd(_provider->customTo());
        // The plain "custom" text stays when no label can be made for the range. Otherwise the
        // days are written in the language of the number format; in English that reads like "Mar 1
        // - Mar 9".
        if (customRangeLabel(_provider->customFrom(), _provider->customTo())) {
            const QLocale locale(format.language);
            const QString pattern = QStringLiteral("MMM d");
            const QDate first(std::get<0>(*from), std::get<1>(*from), std::get<2>(*from));
            const QDate last(std::get<0>(*to), std::get<1>(*to), std::get<2>(*to));
            pill = locale.toString(first, pattern) + QStringLiteral(" - ") +
                   locale.toString(last, pattern);
        }
    }
    auto *hero = new StatHero(
        {.icon = AppIcons::payments,
         .label = translator.tr(QStringLiteral("reports.totalRevenue")),
         .value = formatTotal(summary.totalRevenue, format),
         .pill = pill,
         .chips = {{AppIcons::receiptLong, translator.tr(QStringLiteral("reports.totalSales")),
                    formatNumber(double(summary.saleCount), format)},
                   {AppIcons::moneyOff, translator.tr(QStringLiteral("reports.cashOut")),
                    formatTotal(_provider->cashOut(), format)}},
         .onTap = toProductSales});
    hero->setObjectName(QStringLiteral("reportRevenueHero"));

    // Each figure falls back to the total profit by itself. With a total profit of 120, no gross
    // and a net of 80, the cards show 120 and 80; with neither given, both show 120.
    const double gross = summary.grossProfit.value_or(summary.totalProfit);
    const double net = summary.netProfit.value_or(summary.totalProfit);
    std::optional<QString> untracked;
    // The hint names the takings whose profit is not known. It goes on the gross card only, and
    // only when there are such takings.
    if (summary.untrackedRevenue > 0) {
        untracked = translator.trParams(
            QStringLiteral("reports.profitUnknownOn"),
            {{QStringLiteral("amount"), formatTotal(summary.untrackedRevenue, format)}});
    }
    StatCard::Options grossOptions = cardOptions(
        AppIcons::insights, gross >= 0 ? StatTone::blue : StatTone::rose,
        translator.tr(QStringLiteral("reports.grossProfit")), formatTotal(gross, format));
    grossOptions.hint = untracked;
    // The gross value is tinted only below zero, while the net value further down always is. Zero
    // keeps the good tone on both: 0 gives blue and emerald, -5 gives rose.
    grossOptions.tintValue = gross < 0;
    grossOptions.onTap = toProductSales;
    auto *grossCard = new StatCard(std::move(grossOptions));
    grossCard->setObjectName(QStringLiteral("reportGrossProfit"));
    StatCard::Options netOptions =
        cardOptions(AppIcons::accountBalanceWallet, net >= 0 ? StatTone::emerald : StatTone::rose,
                    translator.tr(QStringLiteral("reports.netProfit")), formatTotal(net, format));
    netOptions.tintValue = true;
    auto *netCard = new StatCard(std::move(netOptions));
    netCard->setObjectName(QStringLiteral("reportNetProfit"));
    StatCard::Options expenseOptions = cardOptions(
        AppIcons::moneyOff, StatTone::rose, translator.tr(QStringLiteral("reports.totalExpenses")),
        formatTotal(summary.totalExpenses, format));
    expenseOptions.onTap = [this] { _router.go(u"/expenses"); };
    auto *expenses = new StatCard(std::move(expenseOptions));
    expenses->setObjectName(QStringLiteral("reportExpenses"));
    StatCard::Options purchaseOptions =
        cardOptions(AppIcons::localShipping, StatTone::orange,
                    translator.tr(QStringLiteral("reports.totalPurchases")),
                    formatTotal(summary.totalPurchases, format));
    purchaseOptions.onTap = [this] { _router.go(u"/purchases"); };
    auto *purchases = new StatCard(std::move(purchaseOptions));
    purchases->setObjectName(QStringLiteral("reportPurchases"));

    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("reportTiles"));
    // The order matters in every layout: the row runs left to right, and the grid puts gross and
    // net profit above expenses and purchases.
    const QList<QWidget *> four{grossCard, netCard, expenses, purchases};
    // Each case has to place both the hero and the four cards, since they have no parent until a
    // layout of the holder takes them in.
    switch (*_builtTiles) {
    case TileLayout::row: {
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        // The hero gets two of six parts. Of 1232 pixels, four gaps take 64, so it gets about 389
        // and each card about 195, as far as their size hints allow.
        row->addWidget(hero, 2);
        for (QWidget *card : four)
            row->addWidget(card, 1);
        break;
    }
    case TileLayout::beside: {
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        // Equal stretch shares the width evenly between the hero and the block of four.
        row->addWidget(hero, 1);
        row->addWidget(grid(four), 1);
        break;
    }
    case TileLayout::stacked: {
        auto *stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(16);
        stack->addWidget(hero);
        stack->addWidget(grid(four));
        break;
    }
    }
    return holder;
}

// The first cell shows the same untracked takings that the gross profit hint mentions, but here
// also when they are zero.
QWidget *ReportsScreen::strip()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const ReportSummary summary = _provider->summary().value_or(ReportSummary{});
    QList<StatStripCell> cells{{AppIcons::bolt, StatTone::amber,
                                translator.tr(QStringLiteral("reports.quickSales")),
                                formatTotal(summary.untrackedRevenue, format)}};
    // Read from the user's settings because the label of the tax is kept there; the summary
    // supplies only the amount.
    if (const std::optional<ShopTaxSettings> tax = taxSettingsOf(_app); tax && tax->enabled) {
        cells.append({AppIcons::percent, StatTone::sky,
                      translator.trParams(QStringLiteral("reports.taxCollected"),
                                          {{QStringLiteral("label"), tax->label}}),
                      formatTotal(summary.totalTax, format)});
    }
    auto *strip = new StatStrip(cells);
    strip->setObjectName(QStringLiteral("reportStrip"));
    return strip;
}

void ReportsScreen::showCards()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const ReportsProvider &state = *_provider;
    const std::optional<ShopTaxSettings> tax = taxSettingsOf(_app);
    const bool taxShown = tax && tax->enabled;
    // The cards are made again when there are none yet or when the tax card's presence no longer
    // matches the setting. Otherwise they are kept and get new data.
    if (!_cards || taxShown != (_taxCard != nullptr)) {
        makeCards(taxShown);
    } else {
        // The trend is drawn anew: it is a picture of the period, not a list of rows.
        auto *chart = new SalesTrendChart(translator, format, state.trend(), state.period());
        // replaceWidget() searches nested layouts too, which matters in the wide form, where the
        // chart sits in a row inside the column. It returns the old layout item, which the caller
        // has to delete; the old chart itself is not deleted by it and is dealt with below.
        delete _cards->layout()->replaceWidget(_chart, chart);
        _chart->hide();
        _chart->deleteLater();
        _chart = chart;
    }
    // Only an error hides the cards. During a load they stay visible under the loader, and the top
    // products are told separately whether their own list is still loading.
    _cards->setVisible(!state.error());
    _topCard->setProducts(state.topProducts(), state.loadingTop());
    // After the check above, a tax card exists only while the tax is switched on, so tax holds a
    // value whenever this line reads it.
    if (_taxCard)
        _taxCard->setReport(tax->label, state.taxReport());
}

// Makes the cards in the form that fits the width class and the tax setting. The top products and
// the tax card start out empty and are filled by showCards() right after this returns.
void ReportsScreen::makeCards(bool withTax)
{
    if (_cards) {
        _cards->hide();
        _cards->deleteLater();
    }
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    _cards = new QWidget;
    auto *column = new QVBoxLayout(_cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    _chart = new SalesTrendChart(translator, format, _provider->trend(), _provider->period());
    _topCard = new TopProductsCard(translator, format);
    // Three parts for the chart to two for the products. The width class is the one build()
    // stored, and since build() also drops the cards, they cannot outlive a change of class.
    if (_builtWidthClass == 2) {
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        row->addWidget(_chart, 3);
        row->addWidget(_topCard, 2);
        column->addLayout(row);
    } else {
        column->addWidget(_chart);
        column->addWidget(_topCard);
    }
    // Set to null when there is no tax, because showCards() reads this pointer as the record of
    // which form the cards have.
    _taxCard = withTax ? new TaxBreakdownCard(translator, format) : nullptr;
    if (_taxCard)
        column->addWidget(_taxCard);
    _body->addWidget(_cards);
}

} // namespace corvanta
