#include "features/sales/screens/sales_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_actions.h"
#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "core/providers/auth_provider.h"
#include "core/providers/coalesced_reload.h"
#include "core/providers/pending_rows.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/router/route_location.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/shop/time_zones.h"
#include "core/sync/sync_engine.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/pending_card.h"
#include "core/widgets/pending_chip.h"
#include "core/widgets/pending_record_list.h"
#include "core/widgets/pending_sync_notice.h"
#include "core/widgets/reveal_centred.h"
#include "core/widgets/row_cursor.h"
#include "core/widgets/search_field.h"
#include "core/widgets/window_size.h"
#include "features/sales/providers/sales_provider.h"
#include "features/sales/widgets/sale_card.h"
#include "features/sales/widgets/sales_filters.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Opacity of the cards already on show while a reload runs.
constexpr double kReloadingOpacity = 0.6;

// The tests run from the widest limit down, so the first match is the largest column count that
// fits; in another order a narrow limit would catch wide windows too.
int gridColumns(int width)
{
    if (width >= 1280)
        return 4;
    if (width >= Breakpoints::large)
        return 3;
    return width >= Breakpoints::medium ? 2 : 1;
}

// Without a signed-in user there is still a zone: shopTimeZone is then asked with neither a time
// zone nor a country.
QString timeZoneOf(const AppContext &app)
{
    const std::optional<UserInfo> &user = app.auth->user();
    return user ? shopTimeZone(user->organizationTimezone, user->country)
                : shopTimeZone(std::nullopt, std::nullopt);
}

} // namespace

// The cursor and the reload hold callbacks that read _provider when they run, so the provider is
// made before them.
SalesScreen::SalesScreen(AppContext &app, Router &router, const QString &date, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(
          new SalesProvider(*app.api, *app.translator, *app.clock, timeZoneOf(app), date, this))
    , _cursor(new RowCursor([this] { return int(_provider->sales().size()); },
                            [this](int row) { openRow(row); }, this))
    , _syncedReload(new CoalescedReload([this] { return _provider->fetch(); }, this))
    , _routeDate(date.isEmpty() ? std::nullopt : std::optional(date))
{
    setObjectName(QStringLiteral("salesScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Qt calls directly connected slots in the order of connection, so the cursor is reset before
    // renderBody draws the new sales. The other way round, a card of the new page could first be
    // marked active for the old row.
    connect(_provider, &SalesProvider::changed, _cursor, &RowCursor::resetActiveRow);
    connect(_provider, &SalesProvider::changed, this, &SalesScreen::renderBody);
    // Redrawing comes before revealing, because renderCards may replace the card at the active
    // position and revealActiveRow must get the card now in _cards.
    connect(_cursor, &RowCursor::activeRowChanged, this, [this] {
        renderBody();
        revealActiveRow(_cards, _cursor->activeRow());
    });
    // A resize rebuilds only when it changes the column count or moves the filters in or out of
    // the toolbar. Any other resize leaves the widgets alone, and with them the focus and the
    // scroll position.
    new WindowSize(this, [this](QSize size) {
        if (gridColumns(size.width()) != _builtColumns ||
            (size.width() >= Breakpoints::wide) != _builtInline)
            build();
    });
    bindWithRowKeys(_cursor,
                    {{PageActionKind::periodPrev, [this] { periodPrev(); }},
                     {PageActionKind::periodNext, [this] { periodNext(); }}},
                    this);
    // Counted from the run's first store: a history opened after an earlier switch starts over
    // from all dates, as it does on the switch itself.
    followStoreSwitchesFromFirstStore(this, app.appState, [this] { followStore(); });
    connect(&router, &Router::stackChanged, this, &SalesScreen::followLocation);
    _syncEngine = app.syncEngine;
    // The engine is optional. Where there is one, a change of its synced count asks for a reload
    // through _syncedReload instead of calling fetch directly.
    if (_syncEngine) {
        connect(_syncEngine, &SyncEngine::syncedCountChanged, _syncedReload,
                &CoalescedReload::request);
    }
    // Comes last because build adds its page to the outer layout made above.
    build();
}

// The provider is a child object and is deleted by the QWidget base destructor, when this class's
// own members are already gone. Cutting the connection here keeps renderBody from running on them.
SalesScreen::~SalesScreen()
{
    // The provider's late answers must find nobody listening.
    _provider->disconnect(this);
}

// The rebuild is queued because build deletes _content, while Qt still has to pass the
// LanguageChange event on to the child widgets. If the screen is destroyed first, Qt drops the
// queued call.
void SalesScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &SalesScreen::build, Qt::QueuedConnection);
}

// The reset must come before build, which copies the provider's search text into the new field and
// its filters into the new selects.
void SalesScreen::followStore()
{
    _provider->resetForStoreSwitch();
    // The queued sales and the search field belong to the store now active.
    build();
}

// Compares the location with the last period a location gave, not with the provider's filter, so a
// period picked on the page survives a visit to a sale. Opened with "today" and changed by hand to
// "thisWeek", the page keeps "thisWeek" when the user comes back to "today", since _routeDate is
// still "today".
void SalesScreen::followLocation()
{
    const RouteLocation shown = _router.currentLocation();
    if (shown.path != u"/sales")
        return;
    const std::optional<QString> date = shown.queryValue(u"date");
    const bool changed = date != _routeDate;
    // Stored even when there is no period: going from "today" to none and then to "today" again
    // counts as a change and sets the filter.
    _routeDate = date;
    // A location without a period keeps the one on show.
    if (changed && date)
        _provider->setDateFilter(*date);
}

// Lays out a new page from the provider's present state and ends with renderBody, which trusts
// _body, _grid, _cards and _pager. Those must therefore all be replaced or cleared before that
// call.
void SalesScreen::build()
{
    const Translator &translator = *_app.translator;
    // The window's width decides, not the screen's own, so widgets beside the screen do not lower
    // the column count.
    const int width = window() ? window()->width() : this->width();
    _builtColumns = gridColumns(width);
    const bool inlineFilters = width >= Breakpoints::wide;
    _builtInline = inlineFilters;
    delete _content;

    const auto [scroll, page, column] = makeCentredPage(width >= Breakpoints::wide);
    page->setObjectName(QStringLiteral("salesPage"));

    auto *toolbar = new QWidget;
    auto *tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(12);
    // Starts from the provider's search because the old field is gone; otherwise a rebuild would
    // show an empty field over a list that is still being searched.
    auto *search = new SearchField(
        translator, {.initialValue = _provider->search(),
                     .hint = translator.tr(QStringLiteral("sales.searchPlaceholder")),
                     .debounce = std::chrono::milliseconds(300),
                     .height = 44});
    search->setObjectName(QStringLiteral("salesSearch"));
    // From where the filters sit inline; below, the field fills the toolbar's row.
    if (inlineFilters)
        search->setMaximumWidth(300);
    // The header gives its actions no more than they ask for: the field asks for room to type.
    if (inlineFilters)
        search->setMinimumWidth(260);
    connect(search, &SearchField::changed, _provider, &SalesProvider::setSearch);
    tools->addWidget(search, 1);
    if (inlineFilters) {
        tools->addWidget(new SalesFilterContent(translator, *_provider, false));
    } else {
        tools->addWidget(salesFilterButton(translator, *_provider));
    }
    PageHeader::Options header;
    header.title = translator.tr(QStringLiteral("sales.title"));
    header.subtitle = translator.tr(QStringLiteral("sales.desc"));
    // Only the widest layout has room for the toolbar beside the title.
    const bool toolbarBeside = _builtColumns == 4;
    // The toolbar goes to exactly one place: into the header in the four-column layout, or into a
    // row of its own below it.
    if (toolbarBeside)
        header.actions = toolbar;
    header.onRefresh = [this]() -> QCoro::Task<void> { return _provider->fetch(); };
    column->addWidget(new PageHeader(translator, _app.api->cache(), std::move(header)));
    if (!toolbarBeside)
        column->addWidget(toolbar);
    auto *notice = PendingSyncNotice::following(_app);
    notice->setObjectName(QStringLiteral("salesPendingNotice"));
    column->addWidget(notice);
    column->addWidget(pendingSales());

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("salesBody"));
    _body = new QVBoxLayout(body);
    _body->setContentsMargins(0, 0, 0, 0);
    _body->setSpacing(16);
    // These still describe widgets deleted with the old page. Clearing them makes renderBody take
    // the body as blank and draw its content again.
    _standIn = nullptr;
    _standInShown.clear();
    _grid = nullptr;
    _cards.clear();
    _cardsShape.clear();
    _pager = new PaginationBar(translator);
    _pager->setObjectName(QStringLiteral("salesPager"));
    _pager->hide();
    connect(_pager, &PaginationBar::pageChangeRequested, _provider, &SalesProvider::setPage);
    _body->addWidget(_pager, 0, Qt::AlignHCenter);
    column->addWidget(body);
    column->addStretch();

    _content = pullToRefreshWhenNarrow(
        _app.api->cache(), [this]() -> QCoro::Task<void> { return _provider->fetch(); }, scroll);
    layout()->addWidget(_content);
    renderBody();
}

// The item callback is kept by the list and runs for its rows, so it captures the zone by value,
// as that is a local result, while the translator and the format come from _app and are captured
// by reference.
QWidget *SalesScreen::pendingSales()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    auto item = [&translator, &format,
                 zone = timeZoneOf(_app)](const OutboxData &row) -> QWidget * {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("salesPendingRow"));
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(14, 10, 14, 10);
        auto *identity = new QVBoxLayout;
        identity->setSpacing(2);
        auto *top = new QHBoxLayout;
        auto *receipt = new ElidedLabel(row.provisionalReceipt());
        receipt->setObjectName(QStringLiteral("salesPendingReceipt"));
        QFont bold = receipt->font();
        bold.setBold(true);
        receipt->setFont(bold);
        top->addWidget(receipt, 1);
        top->addWidget(new PendingChip(translator, row.status));
        identity->addLayout(top);
        // The outbox keeps the real instant; the receipt and the backend's records read the
        // shop's clock.
        auto *when =
            new ElidedLabel(formatShopInstant(onShopClock(row.createdAt, zone), format.language));
        when->setObjectName(QStringLiteral("salesPendingTime"));
        when->setProperty("muted", true);
        identity->addWidget(when);
        layout->addLayout(identity, 1);
        auto *total = new QLabel(formatTotal(row.totalAmount, format));
        total->setTextFormat(Qt::PlainText);
        layout->addWidget(total);
        return new PendingCard(line);
    };
    // The store id is read once, here, so showing another store's queued sales takes a new list.
    auto *rows = new PendingRows(QStringLiteral("sale"), _app.database, _app.auth->activeStoreId());
    auto *pending = new PendingRecordList(item, nullptr, rows);
    pending->setObjectName(QStringLiteral("salesPending"));
    return pending;
}

// Offers to clear the filters, since a search, state or period may be the reason that nothing is
// listed. The click goes to the provider, whose changed signal then redraws the body.
QWidget *SalesScreen::emptyState()
{
    const Translator &translator = *_app.translator;
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("salesEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(16, 48, 16, 48);
    column->setSpacing(8);
    column->addWidget(new IconView(AppIcons::receiptLong, 44, QColor(AppColors::faint)), 0,
                      Qt::AlignHCenter);
    auto *title = new QLabel(translator.tr(QStringLiteral("sales.noSales")).toUpper());
    title->setObjectName(QStringLiteral("salesEmptyTitle"));
    title->setTextFormat(Qt::PlainText);
    auto *text = new QLabel(translator.tr(QStringLiteral("sales.noSalesDesc")));
    text->setTextFormat(Qt::PlainText);
    text->setProperty("muted", true);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto *clear = new QPushButton(translator.tr(QStringLiteral("sales.clearArchives")).toUpper());
    clear->setObjectName(QStringLiteral("salesClearFilters"));
    clear->setProperty("variant", QStringLiteral("text"));
    connect(clear, &QPushButton::clicked, _provider, &SalesProvider::clearFilters);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(text);
    column->addWidget(clear, 0, Qt::AlignHCenter);
    return empty;
}

// Picks the first state that fits: first load, failure, empty, cards. Sales already held win over
// a reload or an error, so the cards stay in place while loading and after a failed reload. An
// empty standIn string means that the cards are shown.
void SalesScreen::renderBody()
{
    // There is no body before the first build, so a signal that early has nothing to draw.
    if (!_body)
        return;
    const Translator &translator = *_app.translator;
    const SalesProvider &state = *_provider;
    const bool firstLoad = state.isLoading() && !state.hasLoaded();
    const bool failed = !state.isLoading() && state.errorText() && state.sales().isEmpty();
    // What stands in the cards' place, drawn again only when it changes.
    QString standIn;
    if (firstLoad)
        standIn = QStringLiteral("loading");
    else if (failed)
        standIn = QStringLiteral("failed:") + *state.errorText();
    else if (state.sales().isEmpty())
        standIn = QStringLiteral("empty");
    if (standIn != _standInShown) {
        _standInShown = standIn;
        if (_standIn) {
            // Its retry button may be telling of the tap right now.
            _standIn->hide();
            // Hidden first because deleteLater leaves the widget alive until control returns to
            // the event loop, and it would stand next to its successor until then.
            _standIn->deleteLater();
            _standIn = nullptr;
        }
        if (firstLoad || failed) {
            _standIn = makeLoadStateWidget(
                translator,
                {.loading = firstLoad,
                 .failed = failed,
                 .errorText = state.errorText(),
                 .onRetry = [this] { _provider->fetch(); },
                 .loadingLabel = translator.tr(QStringLiteral("sales.loading")).toUpper()});
        } else if (!standIn.isEmpty()) {
            _standIn = emptyState();
        }
        if (_standIn)
            _body->insertWidget(0, _standIn);
    }
    const bool cardsShown = standIn.isEmpty();
    if (cardsShown)
        renderCards();
    if (_grid)
        _grid->setVisible(cardsShown);
    // One page needs no pager. The page numbers are set even while it is hidden, so they are right
    // once it appears.
    _pager->setVisible(cardsShown && state.totalPages() > 1);
    _pager->setPages(state.page(), state.totalPages());
    _pager->setBusy(state.isLoading());
}

// Brings the grid in line with the provider: places all cards when the shape differs, otherwise
// swaps single cards, then sets the active mark and the dimming. After the first step _cards and
// the sales have the same length and order, which the loop below relies on.
void SalesScreen::renderCards()
{
    const SalesProvider &state = *_provider;
    const QList<Sale> &sales = state.sales();
    // The page's sales in order, and the currency their totals are written in.
    QStringList shape{_app.format->currency};
    for (const Sale &sale : sales)
        shape.append(sale.id);
    // For sales a, b and c the shape is the currency, a, b, c. A changed total of b keeps it and
    // costs one card; a new sale in front changes it and all cards are placed again. The currency
    // is included because SaleCard::shows does not compare it.
    if (!_grid || shape != _cardsShape) {
        _cardsShape = shape;
        placeCards();
    }
    const std::optional<int> active = _cursor->activeRow();
    for (int row = 0; row < _cards.size(); ++row) {
        if (!_cards.at(row)->shows(sales.at(row))) {
            SaleCard *drawn = _cards.at(row);
            _cards[row] = newCard(row);
            // replaceWidget returns the old card's layout item, which the caller has to delete.
            // That does not delete the card itself, so it is hidden and deleted separately below.
            delete _grid->layout()->replaceWidget(drawn, _cards.at(row));
            drawn->hide();
            drawn->deleteLater();
        }
        // An empty optional equals no row, so without an active row every card loses its mark.
        _cards.at(row)->setActive(active == row);
    }
    // Clearing the effect also deletes it. While a load runs, the second test keeps the effect
    // already there, however often the provider signals.
    if (!state.isLoading()) {
        _grid->setGraphicsEffect(nullptr);
    } else if (!_grid->graphicsEffect()) {
        auto *dim = new QGraphicsOpacityEffect(_grid);
        dim->setOpacity(kReloadingOpacity);
        _grid->setGraphicsEffect(dim);
    }
}

// Starts a new grid instead of emptying the old one, which is hidden now and deleted from the
// event loop. _builtColumns is at least 1 here, because build sets it before it renders.
void SalesScreen::placeCards()
{
    if (_grid) {
        _grid->hide();
        _grid->deleteLater();
    }
    _cards.clear();
    _grid = new QWidget;
    _grid->setObjectName(QStringLiteral("salesGrid"));
    auto *cells = new QGridLayout(_grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(_builtColumns >= 3 ? 20 : 16);
    const QList<Sale> &sales = _provider->sales();
    // Fills the grid row by row: with 3 columns the sale at index 4 goes to grid row 1, column 1,
    // both counted from 0.
    for (int row = 0; row < sales.size(); ++row) {
        SaleCard *card = newCard(row);
        _cards.append(card);
        cells->addWidget(card, row / _builtColumns, row % _builtColumns);
    }
    // Columns without a card are stretched too, so a lone sale takes one column's share of the
    // width and not the whole row.
    for (int col = 0; col < _builtColumns; ++col)
        cells->setColumnStretch(col, 1);
    // The page below the cards takes what height is left; the cards stay under the header.
    _body->insertWidget(_body->indexOf(_pager), _grid, 0, Qt::AlignTop);
}

// The tap callback keeps the position, not the sale, so a card is valid only while the order of
// the sales holds. renderCards places new cards when that order changes.
SaleCard *SalesScreen::newCard(int row)
{
    return new SaleCard(_provider->sales().at(row), *_app.translator, *_app.format,
                        [this, row] { openRow(row); });
}

// Serves the cards' taps and the cursor alike. A row outside the provider's present list is
// ignored, for example one left over from a longer page.
void SalesScreen::openRow(int row)
{
    if (row < 0 || row >= _provider->sales().size())
        return;
    const QString id = _provider->sales().at(row).id;
    // A sale whose id cannot be one path segment has no page to open.
    if (id.isEmpty() || id == u"." || id == u"..")
        return;
    const QString target = QStringLiteral("/sales/") + encodePathSegment(id);
    ReturnToNavigation::goWithReturn(_router, target);
}

// Walks salesDateValues and stops at both ends. From "yesterday" at index 2, +1 gives "thisWeek";
// from "thisMonth" at 4, +1 gives 5, which is clamped back to 4. A filter that is not in the list
// has index -1, so either step ends at index 0, "all".
void SalesScreen::stepPeriod(int step)
{
    const QStringList &values = salesDateValues();
    const int at =
        std::clamp(int(values.indexOf(_provider->dateFilter())) + step, 0, int(values.size()) - 1);
    _provider->setDateFilter(values.at(at));
}

} // namespace corvanta
