#include "features/activity/screens/activity_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "core/platform/clock.h"
#include "core/providers/auth_provider.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/router/route_location.h"
#include "core/shop/shop_time.h"
#include "core/shop/time_zones.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_action.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/layout_clearing.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/query_error_state.h"
#include "core/widgets/search_field.h"
#include "core/widgets/window_size.h"
#include "features/activity/providers/activity_provider.h"
#include "features/activity/widgets/activity_cards.h"
#include "features/activity/widgets/activity_filters.h"
#include "features/activity/widgets/activity_insights.h"
#include "features/activity/widgets/activity_list_items.h"
#include "features/activity/widgets/activity_rows.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr double kReloadingOpacity = 0.6;
// The same height the cards give their own frame, so the outer widget and the frame agree; change
// the two together.
constexpr int kScreenCardHeight = 208;

// With no signed-in user both arguments are empty and shopTimeZone picks the zone by itself, so
// callers get a zone name without checking for a user first.
QString timeZoneOf(const AppContext &app)
{
    const std::optional<UserInfo> &user = app.auth->user();
    return user ? shopTimeZone(user->organizationTimezone, user->country)
                : shopTimeZone(std::nullopt, std::nullopt);
}

int gridColumns(int width)
{
    // Tested from the widest down, so the first match wins: 1280 gives four columns, while 1279
    // falls through to the next test.
    if (width >= 1280)
        return 4;
    if (width >= Breakpoints::large)
        return 3;
    return width >= Breakpoints::medium ? 2 : 1;
}

// The form the page takes at a window width; a change of form rebuilds it.
int formOf(int width)
{
    // The columns go in the tens and the wide flag in the units, so no two layouts share a number:
    // three columns give 30 when narrow and 31 when wide. A layout choice that hangs on some other
    // width has to be added here, or a resize across that width will not rebuild the page.
    return gridColumns(width) * 10 + (width >= Breakpoints::wide ? 1 : 0);
}

// Adds an empty holder to the column and returns the layout inside it. The holder keeps its place
// on the page, so render can clear and refill the inner layout without moving what stands above or
// below it.
QVBoxLayout *slot(QVBoxLayout *column)
{
    auto *holder = new QWidget;
    auto *inner = new QVBoxLayout(holder);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(12);
    column->addWidget(holder);
    return inner;
}

} // namespace

ActivityScreen::ActivityScreen(AppContext &app, Router &router, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(new ActivityProvider(*app.api, *app.translator, *app.clock, timeZoneOf(app), this))
{
    setObjectName(QStringLiteral("activityScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Connected before the first build, so render has to cope with a change that comes while there
    // are no slots yet.
    connect(_provider, &ActivityProvider::changed, this, &ActivityScreen::render);
    // Dragging the window edge sends many sizes, but only one that changes the form costs a
    // rebuild; in between, the layouts stretch by themselves.
    new WindowSize(this, [this](QSize size) {
        if (formOf(size.width()) != formOf(_builtWidth))
            build();
    });
    followStoreSwitchesFromFirstStore(this, app.appState,
                                      [this] { _provider->resetForStoreSwitch(); });
    build();
}

ActivityScreen::~ActivityScreen()
{
    // The provider is a child object, so it is deleted only by the base class, after this class's
    // members are gone. Cutting the connection here keeps a late changed signal from running
    // render on a screen that is half destroyed.
    _provider->disconnect(this);
}

void ActivityScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Queued, so that the language event is fully handled before the widgets are replaced. Texts
    // are translated as the widgets are made, which is why a new language needs a whole build and
    // not just a render. Qt drops the queued call if the screen is deleted first.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &ActivityScreen::build, Qt::QueuedConnection);
}

// An empty id would leave the bare "/sales/", and the two dot forms mean the current and the
// parent step of a path, so they are turned away before a target is built.
void ActivityScreen::openSale(const QString &id)
{
    // A sale whose id cannot be one path segment has no page to open.
    if (id.isEmpty() || id == u"." || id == u"..")
        return;
    const QString target = QStringLiteral("/sales/") + encodePathSegment(id);
    ReturnToNavigation::goWithReturn(_router, target);
}

void ActivityScreen::openProduct(const QString &productName)
{
    // The record is matched by name: the inventory list opens with the name as its "q" search.
    // RouteLocation puts the query together, so the name is not pasted into the address by hand.
    ReturnToNavigation::goWithReturn(
        _router, RouteLocation{QStringLiteral("/inventory"), {{QStringLiteral("q"), productName}}}
                     .toString());
}

void ActivityScreen::openCustomers()
{
    ReturnToNavigation::goWithReturn(_router, u"/customers");
}

// Reads _builtWidth, so build must set that first. On a wide page the date pill sits beside the
// title at its bottom edge; otherwise it goes below, at the leading edge.
QWidget *ActivityScreen::header()
{
    const Translator &translator = *_app.translator;
    const bool wide = _builtWidth >= Breakpoints::wide;
    PageHeader::Options options;
    options.title = translator.tr(QStringLiteral("activity.title"));
    options.subtitle = translator.tr(QStringLiteral("activity.desc"));
    auto *pageHeader = new PageHeader(translator, _app.api->cache(), std::move(options));

    auto *datePill = new QFrame;
    datePill->setObjectName(QStringLiteral("activityShopDate"));
    datePill->setProperty("activityDatePill", true);
    auto *pillRow = new QHBoxLayout(datePill);
    pillRow->setContentsMargins(12, 6, 12, 6);
    pillRow->setSpacing(8);
    auto *dot = new QFrame;
    dot->setFixedSize(8, 8);
    dot->setProperty("activityLiveDot", true);
    pillRow->addWidget(dot);
    // The date is the shop's own, not the computer's: near midnight the two can differ by a day.
    // It is read once for each build, and render leaves it as it is.
    const QString now = isoUtcString(localNow(*_app.clock, timeZoneOf(_app)));
    auto *when = new QLabel(formatShopDate(now, _app.format->language).toUpper());
    when->setObjectName(QStringLiteral("activityShopDateText"));
    when->setTextFormat(Qt::PlainText);
    pillRow->addWidget(when);

    auto *holder = new QWidget;
    if (wide) {
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(pageHeader, 1);
        row->addWidget(datePill, 0, Qt::AlignBottom);
    } else {
        auto *column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(pageHeader);
        column->addWidget(datePill, 0, Qt::AlignLeading);
    }
    return holder;
}

void ActivityScreen::build()
{
    const Translator &translator = *_app.translator;
    // The window's width is used because the screen itself has no settled width while its
    // constructor runs. Everything below, and the rows made later, reads this one value, so a page
    // is never half wide and half narrow.
    _builtWidth = window() ? window()->width() : width();
    const bool wide = _builtWidth >= Breakpoints::wide;
    // The old page is kept until the new one is in the layout; the slot pointers are overwritten
    // on the way, so nothing after this may reach the old page through them.
    QWidget *old = _content;

    const auto [scroll, page, column] = makeCentredPage(wide);
    page->setObjectName(QStringLiteral("activityPage"));
    column->setSpacing(wide ? 20 : 14);

    column->addWidget(header());
    _insights = slot(column);

    // The field is new on each build, so it starts from the provider's search; otherwise a resize
    // or a change of language would empty the box while the search still applied. The 400 ms
    // debounce is there so that typing a word does not start a load for each letter.
    auto *search = new SearchField(
        translator, {.initialValue = _provider->search(),
                     .hint = translator.tr(QStringLiteral("activity.searchPlaceholder")),
                     .debounce = std::chrono::milliseconds(400),
                     .height = wide ? 48 : 44});
    search->setObjectName(QStringLiteral("activitySearch"));
    connect(search, &SearchField::changed, _provider, &ActivityProvider::setSearch);
    auto *controls = new QWidget;
    auto *controlRow = new QHBoxLayout(controls);
    controlRow->setContentsMargins(0, 0, 0, 0);
    controlRow->setSpacing(12);
    auto *tabsHolder = new QWidget;
    _tabs = new QVBoxLayout(tabsHolder);
    _tabs->setContentsMargins(0, 0, 0, 0);
    // A wide page has room for the search, the tabs and the filters in the open. A narrow one
    // gives the search its own line and puts the filters behind a button beside the tabs.
    if (wide) {
        controlRow->addWidget(search, 1);
        controlRow->addWidget(tabsHolder);
        if (_builtWidth >= Breakpoints::large) {
            controlRow->addWidget(new RefreshIconButton(
                translator, _app.api->cache(),
                [this]() -> QCoro::Task<void> { return _provider->refresh(); }, 44, 12));
        }
        column->addWidget(controls);
        column->addWidget(new ActivityFilterContent(translator, *_provider, false));
    } else {
        column->addWidget(search);
        controlRow->addWidget(tabsHolder, 1);
        controlRow->addWidget(activityFilterButton(translator, *_provider));
        column->addWidget(controls);
    }
    _feed = slot(column);
    // The remembered rows sit in the old page. If they were kept, the render below could find the
    // same keys, update widgets that are about to be deleted and leave the new feed slot empty.
    forgetRows();
    column->addStretch();

    _content = refreshableWhenNarrow(
        _builtWidth, _app.api->cache(),
        [this]() -> QCoro::Task<void> { return _provider->refresh(); }, scroll);
    layout()->addWidget(_content);
    // deleteLater waits for the event loop, so the old page is hidden now; otherwise both pages
    // would share the layout until then.
    if (old) {
        old->hide();
        old->deleteLater();
    }
    render();
}

// Runs at the end of build and on each change of the provider. The figures and the tab switcher
// are simply made anew; the feed is treated with more care, so that a reload does not replace rows
// that stayed the same.
void ActivityScreen::render()
{
    if (!_feed)
        return;
    const Translator &translator = *_app.translator;
    clearLayout(_insights);
    _insights->addWidget(new ActivityInsights(translator, *_app.format, *_provider, _builtWidth));
    clearLayout(_tabs);
    _tabs->addWidget(
        new ActivityTabSwitcher(translator, *_provider, _builtWidth < Breakpoints::wide));
    if (QWidget *standIn = feedStandIn()) {
        // The row pointers are dropped together with the widgets they point to. The next time rows
        // are shown, _rowsView is null and they are made from scratch.
        forgetRows();
        clearLayout(_feed);
        _feed->addWidget(standIn);
        return;
    }
    showFeedContent();
}

// Clears the bookkeeping only and deletes no widget. The caller must see to the widgets, by
// clearing the feed slot or by replacing the whole page.
void ActivityScreen::forgetRows()
{
    _feedColumn = nullptr;
    _rowsView = nullptr;
    _pager = nullptr;
    _shownRows.clear();
    _rowWidgets.clear();
}

// Returns a widget for the caller to place, or null when there are rows to show. The order
// matters: loading comes before the error, and the error before the empty check, so a failed load
// with no rows is not reported as a period without activity.
QWidget *ActivityScreen::feedStandIn()
{
    const Translator &translator = *_app.translator;
    const ActivityProvider &state = *_provider;
    const bool discounts = state.activeTab() == u"discounts";
    // Once something has loaded, a reload keeps the rows and only dims them. The discounts tab is
    // the exception: while it has no events and a load is running it shows the loader again, not
    // the empty notice.
    if ((state.isLoading() && !state.hasLoaded()) ||
        (discounts && state.saleEvents().isEmpty() && state.isLoading())) {
        auto *loading = new QWidget;
        loading->setObjectName(QStringLiteral("activityLoading"));
        auto *column = new QVBoxLayout(loading);
        column->addWidget(new PageLoader(
            translator, {.label = translator.tr(QStringLiteral("activity.loading")).toUpper()}));
        return loading;
    }
    if (state.errorText()) {
        QueryErrorState::Options failure;
        failure.onRetry = [this] { _provider->refresh(); };
        failure.message = state.errorText();
        return new QueryErrorState(translator, std::move(failure));
    }
    if (state.activeTabIsEmpty())
        return emptyState();
    return nullptr;
}

QWidget *ActivityScreen::emptyState()
{
    const Translator &translator = *_app.translator;
    const ActivityProvider &state = *_provider;
    const QString tab = state.activeTab();
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("activityEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(16, 40, 16, 40);
    column->setSpacing(8);
    auto *icon = new IconView(AppIcons::history, 44, QColor(AppColors::faint));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *badge = new IconView(AppIcons::search, 16, QColor(AppColors::primary));
    badge->setBadge({.fill = QColor(AppColors::primaryContainer), .size = 26, .cornerRadius = 13});
    column->addWidget(badge, 0, Qt::AlignHCenter);
    // The "all" and "sales" tabs share this title; the other three replace it.
    QString titleKey = QStringLiteral("sales.noSales");
    if (tab == u"customers")
        titleKey = QStringLiteral("activity.noCustomers");
    else if (tab == u"stock")
        titleKey = QStringLiteral("activity.noStock");
    else if (tab == u"discounts")
        titleKey = QStringLiteral("activity.noDiscounts");
    auto *title = new QLabel(translator.tr(titleKey).toUpper());
    title->setObjectName(QStringLiteral("activityEmptyTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    // A search outranks the tab here: with "milk" in the search box, the discounts tab keeps its
    // own title but says that nothing matched the search. Its own description appears only without
    // a search.
    QString description;
    if (tab == u"discounts" && state.search().isEmpty())
        description = translator.tr(QStringLiteral("activity.noDiscountsDesc"));
    else if (!state.search().isEmpty())
        description = QStringLiteral("No activity found matching your search.");
    else
        description = QStringLiteral("No activity recorded for the selected period.");
    auto *text = new QLabel(description);
    text->setObjectName(QStringLiteral("activityEmptyText"));
    text->setTextFormat(Qt::PlainText);
    text->setProperty("muted", true);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    // Offered only while there is a search, since the search is what the button clears.
    if (!state.search().isEmpty()) {
        auto *showAll = new QPushButton(QStringLiteral("SHOW ALL ACTIVITY"));
        showAll->setObjectName(QStringLiteral("activityShowAll"));
        showAll->setProperty("variant", QStringLiteral("text"));
        connect(showAll, &QPushButton::clicked, _provider, &ActivityProvider::clearSearch);
        column->addWidget(showAll, 0, Qt::AlignHCenter);
    }
    return empty;
}

void ActivityScreen::showFeedContent()
{
    const ActivityProvider &state = *_provider;
    QList<ActivityRow> rows = activityRowsOf(state);
    // Rows are reused only on the same tab with the same keys in the same order. If one sale of
    // twenty was voided since the last load, the keys still match and one row is replaced; a new
    // sale at the top changes the keys and the whole view is made again.
    if (_rowsView && _rowsTab == state.activeTab() && sameActivityKeys(rows, _shownRows)) {
        updateRows(rows);
    } else {
        forgetRows();
        clearLayout(_feed);
        auto *holder = new QWidget;
        _feedColumn = new QVBoxLayout(holder);
        _feedColumn->setContentsMargins(0, 0, 0, 0);
        _feedColumn->setSpacing(16);
        // Set before the view is made, because list and makeRow read _rowsTab to choose the header
        // and the kind of row.
        _rowsTab = state.activeTab();
        _rowsView = _rowsTab == u"all" ? timeline(rows) : list(rows);
        _feedColumn->addWidget(_rowsView);
        _feed->addWidget(holder);
    }
    // Stored only now, since updateRows needs the earlier records to compare with.
    _shownRows = std::move(rows);
    // Clearing the effect also deletes it. While a load runs, render may come by several times, so
    // an effect already in place is kept. It sits on the whole view and not on the rows, because a
    // widget holds one effect and a voided sale's card has its own.
    if (!state.isLoading()) {
        _rowsView->setGraphicsEffect(nullptr);
    } else if (!_rowsView->graphicsEffect()) {
        auto *dim = new QGraphicsOpacityEffect(_rowsView);
        dim->setOpacity(kReloadingOpacity);
        _rowsView->setGraphicsEffect(dim);
    }
    showPager();
}

// Needs rows, _shownRows and _rowWidgets to match index for index, which the key check in
// showFeedContent ensures.
void ActivityScreen::updateRows(const QList<ActivityRow> &rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ActivityRow &row = rows.at(i);
        if (sameActivityRecord(row.record, _shownRows.at(i).record))
            continue;
        QWidget *old = _rowWidgets.at(i);
        QWidget *made = makeRow(row.record);
        // replaceWidget puts the new row in the old one's place, in the grid as well as in the
        // list, and hands back the old layout item. That item is ours to delete; deleting it
        // leaves the old widget alive, so the widget is retired separately below.
        delete _rowsView->layout()->replaceWidget(old, made);
        _rowWidgets[i] = made;
        old->hide();
        old->deleteLater();
    }
}

// The pager is made anew on each pass. An old one is left to remove only when the rows were
// reused; after a full remake forgetRows has already cleared the pointer.
void ActivityScreen::showPager()
{
    const ActivityProvider &state = *_provider;
    if (_pager) {
        _pager->hide();
        _pager->deleteLater();
        _pager = nullptr;
    }
    // A tab without an entry yet reads as page 1 of 1, so it gets no pager.
    const ActivityProvider::Tab pages = state.tab(state.activeTab());
    if (pages.totalPages <= 1)
        return;
    auto *pager = new PaginationBar(*_app.translator);
    pager->setObjectName(QStringLiteral("activityPager"));
    pager->setPages(pages.page, pages.totalPages);
    pager->setBusy(state.isLoading());
    // Copied into the handler, so a click turns the page of the tab this pager was made for.
    const QString tab = state.activeTab();
    connect(pager, &PaginationBar::pageChangeRequested, _provider,
            [this, tab](int page) { _provider->setPage(tab, page); });
    _feedColumn->addWidget(pager, 0, Qt::AlignHCenter);
    _pager = pager;
}

// _rowsTab decides the form: cards on the "all" tab, list items elsewhere. The handlers copy the
// id or name they need, because the record belongs to a list that the next render replaces.
QWidget *ActivityScreen::makeRow(const ActivityRow::Record &record)
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    // Three kinds of record have a card; a SaleEvent has a list item only.
    if (_rowsTab == u"all") {
        QWidget *card = nullptr;
        if (const Sale *sale = std::get_if<Sale>(&record)) {
            const QString id = sale->id;
            card = new ActivitySaleCard(translator, format, *sale, [this, id] { openSale(id); });
        } else if (const auto *movement = std::get_if<StockAdjustment>(&record)) {
            const QString name = movement->productName;
            card = new ActivityAdjustmentCard(translator, format, *movement,
                                              [this, name] { openProduct(name); });
        } else if (const auto *entry = std::get_if<activity::CustomerTransaction>(&record)) {
            card =
                new ActivityCustomerCard(translator, format, *entry, [this] { openCustomers(); });
        }
        card->setFixedHeight(kScreenCardHeight);
        return card;
    }
    const ActivityRowContext context{translator, format, _builtWidth >= Breakpoints::wide};
    if (const Sale *sale = std::get_if<Sale>(&record)) {
        const QString id = sale->id;
        return new ActivitySaleListItem(context, *sale, [this, id] { openSale(id); });
    }
    if (const auto *movement = std::get_if<StockAdjustment>(&record)) {
        const QString name = movement->productName;
        return new ActivityAdjustmentListItem(context, *movement,
                                              [this, name] { openProduct(name); });
    }
    if (const auto *entry = std::get_if<activity::CustomerTransaction>(&record))
        return new ActivityCustomerListItem(context, *entry, [this] { openCustomers(); });
    // std::get throws if the record is of another kind, so a new kind of record needs its own
    // branch above this line.
    const QString id = std::get<SaleEvent>(record).id;
    return new ActivityDiscountListItem(context, std::get<SaleEvent>(record),
                                        [this, id] { openSale(id); });
}

QWidget *ActivityScreen::timeline(const QList<ActivityRow> &rows)
{
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("activityTimeline"));
    auto *cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    const int columns = gridColumns(_builtWidth);
    cells->setSpacing(columns >= 3 ? 16 : 12);
    _rowWidgets.clear();
    for (int i = 0; i < rows.size(); ++i) {
        QWidget *card = makeRow(rows.at(i).record);
        // Fills the grid row by row: with three columns the seventh card, i = 6, lands in row 2,
        // column 0, counting from zero.
        cells->addWidget(card, i / columns, i % columns);
        _rowWidgets.append(card);
    }
    // Each column gets the same stretch, even one without cards, so two cards in a four-column
    // grid stay a quarter wide and do not spread over the page.
    for (int column = 0; column < columns; ++column)
        cells->setColumnStretch(column, 1);
    return grid;
}

QWidget *ActivityScreen::list(const QList<ActivityRow> &rows)
{
    const Translator &translator = *_app.translator;
    const bool wide = _builtWidth >= Breakpoints::wide;
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("activityList"));
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const QString tab = _rowsTab;
    // Only a wide page gets column captions. makeRow passes the same width test to the list items,
    // so the header and the rows agree on the form.
    auto header = [&](const QList<std::pair<const char *, int>> &captions) {
        if (!wide)
            return;
        QList<std::pair<QString, int>> columns;
        for (const auto &[key, weight] : captions)
            columns.append({translator.tr(QLatin1String(key)), weight});
        column->addWidget(new ActivityListHeader(columns));
    };
    if (tab == u"sales") {
        header({{"sales.receipt", 2},
                {"sales.amount", 1},
                {"sales.method", 1},
                {"sales.status", 1},
                {"common.actions", 1}});
    } else if (tab == u"stock") {
        header({{"inventory.product", 2},
                {"inventory.change", 1},
                {"inventory.reason", 2},
                {"common.actions", 1}});
    } else if (tab == u"customers") {
        header({{"customers.title", 2},
                {"reports.amount", 1},
                {"expenses.notes", 2},
                {"common.actions", 1}});
    } else if (tab == u"discounts") {
        header({{"sales.receipt", 2},
                {"pos.discount", 1},
                {"activity.eventType", 1},
                {"activity.byUser", 1},
                {"common.actions", 1}});
    }
    // Holds the rows alone, without the header above them, so that index i here is record i.
    // updateRows finds a row in the layout by its widget and not by its position for the same
    // reason.
    _rowWidgets.clear();
    for (const ActivityRow &row : rows) {
        QWidget *item = makeRow(row.record);
        column->addWidget(item);
        _rowWidgets.append(item);
    }
    return holder;
}

} // namespace corvanta
