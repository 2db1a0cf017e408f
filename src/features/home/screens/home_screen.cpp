/*
 * Builds the dashboard page from the state object's current values and throws it away for a new
 * one whenever those values change. Data flows one way: outside events such as app resume,
 * reconnection, a store switch or synced rows ask the provider to load, the provider signals a
 * change, and the render step reads everything again into new widgets. No section is updated in
 * place, so only the scroll offset and the layout form are carried from one build to the next. The
 * outer screen listens to the session and decides how long one body, with its provider, lives.
 */
#include "features/home/screens/home_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_watch.h"
#include "core/platform/app_lifecycle.h"
#include "core/platform/connectivity_monitor.h"
#include "core/providers/auth_provider.h"
#include "core/providers/coalesced_reload.h"
#include "core/providers/store_switch.h"
#include "core/router/route_access.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/shop/time_zones.h"
#include "core/sync/sync_engine.h"
#include "core/theme/app_colors.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/page_header.h"
#include "core/widgets/window_size.h"
#include "domain/role.h"
#include "features/home/providers/home_provider.h"
#include "features/home/utils/greeting.h"
#include "features/home/widgets/attention_list.h"
#include "features/home/widgets/demo_shop_card.h"
#include "features/home/widgets/home_lists.h"
#include "features/home/widgets/today_hero.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Without a user the route checks run as for a cashier, while isManager stays false. The provider
// keeps the result as a constant, so access is settled once per body.
HomeProvider::Access accessOf(const std::optional<UserInfo> &user)
{
    const QStringList roles =
        user ? roleWires(user->roles()) : QStringList{QStringLiteral("CASHIER")};
    return {.isManager = user && user->hasAnyRole({Role::owner, Role::admin}),
            .canSell = canAccessRoute(u"/pos", roles),
            .canManageProducts = canAccessRoute(u"/products", roles)};
}

QString timeZoneOf(const std::optional<UserInfo> &user)
{
    return user ? shopTimeZone(user->organizationTimezone, user->country)
                : shopTimeZone(std::nullopt, std::nullopt);
}

QLabel *pill(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    // Store names are typed by people; plain text keeps Qt from reading markup in them.
    label->setTextFormat(Qt::PlainText);
    // The selector uses the object name set above, so the style stays on this label. A new pill
    // needs a name that is also valid as a stylesheet identifier.
    label->setStyleSheet(
        QStringLiteral("QLabel#%1 { background: %2; color: %3; border-radius: "
                       "10px; padding: 2px 10px; font-size: 12px; }")
            .arg(name, QColor(AppColors::secondary).name(), QColor(AppColors::textSoft).name()));
    return label;
}

// The layouts the body changes between: compact figures, one column, two columns.
int formOf(int windowWidth)
{
    // With kWideFrom at 1024, a window 1024 wide gives form 2, while 1023 falls through to the
    // kTodayWideFrom test. These limits must match the wide and compact flags in render(), or a
    // resize could cross a layout border without a rebuild.
    if (windowWidth >= HomeBody::kWideFrom)
        return 2;
    return windowWidth >= kTodayWideFrom ? 1 : 0;
}

// Opens the day close from a tap; nothing escapes.
QCoro::Task<> countDrawerFrom(QPointer<HomeBody> body)
{
    // The caller drops the task, so an exception left to escape here would have nobody to receive
    // it; it is reported instead.
    try {
        if (body)
            co_await body->countDrawer();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("home: day close"));
    }
}

QWidget *columnOf(const QList<QWidget *> &sections)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    for (QWidget *section : sections) {
        // Sections the user's role does not get arrive as null and are skipped. The stretch at the
        // end keeps a short column's sections at the top.
        if (section)
            layout->addWidget(section);
    }
    layout->addStretch();
    return column;
}

} // namespace

// The provider is a child of the body and is created before anything is wired to it. The change
// signal is connected ahead of the first fetchAll(), so whatever that load announces reaches
// render().
HomeBody::HomeBody(AppContext &app, Router &router, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _sheets{app.showDayCloseSheet, app.showReceivePaymentSheet, app.showQuickExpenseSheet}
    , _provider(new HomeProvider(*app.api, app.cachedProducts, app.daySummaryPrefs, *app.clock,
                                 timeZoneOf(app.auth->user()), accessOf(app.auth->user()), this))
    , _outer(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("homeBody"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    _outer->setContentsMargins(0, 0, 0, 0);
    connect(_provider, &HomeProvider::changed, this, &HomeBody::render);
    // Resizing within one form costs nothing: going from 1100 to 1030 stays in form 2, while going
    // on to 1000 leaves it and rebuilds the page.
    new WindowSize(this, [this](QSize size) {
        if (_builtForm != formOf(size.width()))
            render();
    });

    // The provider is the context object, so the connection ends with it. The returned task is
    // dropped here and in the other triggers, which relies on fetchAll() keeping its promise not
    // to fail.
    if (app.lifecycle)
        connect(app.lifecycle, &AppLifecycle::resumed, _provider,
                [this] { _provider->fetchAll(); });
    _provider->fetchAll();
    // A catalogue change reloads just the low-stock page, not the whole dashboard.
    if (app.cachedProducts)
        _catalogWatch = app.cachedProducts->watch([this] { _provider->refreshStock(); });
    if (app.connectivity) {
        // Coming back online reloads only if some section still holds an error; a dashboard that
        // loaded in full is left alone.
        connect(app.connectivity, &ConnectivityMonitor::connectivityChanged, _provider,
                [this](const ConnectivityReading &reading) {
                    if (hasConnection(reading) && _provider->hasAnyError())
                        _provider->fetchAll();
                });
    }
    // The store the body opened with is the one it was made for; a later switch reloads it.
    followStoreSwitches(this, app.appState, [this] {
        // Queued, so the load starts from the event loop and not in the middle of the switch being
        // announced. Qt discards the call if the body is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { _provider->fetchAll(); }, Qt::QueuedConnection);
    });
    if (app.syncEngine) {
        // A drain reports its rows in quick batches; every figure is asked for again once they
        // settle, not once per batch.
        auto *synced = new CoalescedReload([this] { return _provider->fetchAll(); }, this);
        connect(app.syncEngine, &SyncEngine::syncedCountChanged, synced, &CoalescedReload::request);
    }
    // The outbox watch is tied to the store active now. Another store gets its own watch through
    // the new body that HomeScreen creates.
    if (app.database)
        _provider->watchOutbox(*app.database, app.auth->activeStoreId());
    // Draws the page at once, so greeting and actions are there before the first answers arrive.
    render();
}

// Defined here because the header only forward-declares CatalogWatch, and unique_ptr needs the
// complete type to delete it. The provider, being a child, is deleted by the base class after this
// body and the members are gone, so both routes back into this object are cut first.
HomeBody::~HomeBody()
{
    _catalogWatch.reset();
    // The state's late answers must find nobody listening.
    _provider->disconnect(this);
}

void HomeBody::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Texts are translated while widgets are built, so a new language needs a rebuild. It is
    // queued so that the page is not replaced while Qt is still passing the event down to its
    // children.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &HomeBody::render, Qt::QueuedConnection);
}

QCoro::Task<> HomeBody::countDrawer()
{
    if (!_sheets.dayClose)
        co_return;
    // The sheet can stay open for long, and a store change meanwhile may delete this body. After
    // the await, no member may be touched until this pointer has been checked.
    QPointer<HomeBody> self(this);
    QWidget *context = this;
    QCoro::Task<> closed = _sheets.dayClose(context);
    co_await std::move(closed);
    if (!self)
        co_return;
    co_await _provider->fetchAll();
}

void HomeBody::openCountDrawer()
{
    countDrawerFrom(this);
}

QWidget *HomeBody::buildGreeting()
{
    const Translator &translator = *_app.translator;
    const std::optional<UserInfo> &user = _app.auth->user();
    const QString first = firstName(user ? std::optional<QString>(user->name) : std::nullopt);
    // One reading of the shop's clock serves both greeting and date, so the two cannot disagree
    // around midnight.
    const Instant now = _provider->shopNow();
    auto *greeting = new QWidget;
    auto *column = new QVBoxLayout(greeting);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *title = new ElidedLabel(
        first.isEmpty() ? translator.tr(QStringLiteral("home.title"))
                        : translator.trParams(greetingKey(now), {{QStringLiteral("name"), first}}));
    title->setObjectName(QStringLiteral("homeGreetingTitle"));
    QFont big = title->font();
    big.setPixelSize(22);
    big.setWeight(QFont::ExtraBold);
    title->setFont(big);
    column->addWidget(title);
    auto *pills = new QWidget;
    auto *flow = new FlowLayout(pills, 8);
    const std::optional<QString> &storeId = _app.auth->activeStoreId();
    for (const StoreInfo &store : _app.auth->stores()) {
        // With no active store, no match or an empty name, only the date pill is shown.
        if (storeId && store.id == *storeId) {
            if (!store.name.isEmpty())
                flow->addWidget(pill(QStringLiteral("homeGreetingStore"), store.name));
            break;
        }
    }
    flow->addWidget(
        pill(QStringLiteral("homeGreetingDate"), formatShopDateOnly(now, _app.format->language)));
    column->addWidget(pills);
    return greeting;
}

QWidget *HomeBody::buildPendingChip()
{
    const int count = _provider->pendingCount();
    // Nothing waiting means no chip at all; the null goes to the header as its actions.
    if (count == 0)
        return nullptr;
    auto *chip = new QPushButton(_app.translator->trParams(
        QStringLiteral("home.attnUnsynced"),
        {{QStringLiteral("count"), formatNumber(double(count), *_app.format)}}));
    chip->setObjectName(QStringLiteral("homePendingChip"));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(QStringLiteral("QPushButton#homePendingChip { background: %1; color: %2; "
                                       "border: 1px solid %3; border-radius: 14px; padding: 4px "
                                       "12px; }")
                            .arg(QColor(AppColors::sky50).name(), QColor(AppColors::sky700).name(),
                                 QColor(AppColors::sky200).name()));
    Router *routes = &_router;
    connect(chip, &QPushButton::clicked, chip, [routes] { routes->go(u"/sales"); });
    return chip;
}

QWidget *HomeBody::buildHeader(bool wide)
{
    PageHeader::Options header;
    header.titleWidget = buildGreeting();
    header.actions = buildPendingChip();
    header.compact = true;
    // Only the wide header gets a refresh handler; narrower layouts get theirs from the
    // AppRefreshIndicator that render() wraps around the scroll area.
    if (wide) {
        header.onRefresh = [this]() -> QCoro::Task<void> { return _provider->fetchAll(); };
    }
    return new PageHeader(*_app.translator, _app.api->cache(), std::move(header));
}

void HomeBody::render()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    HomeProvider &home = *_provider;
    const int width = window() ? window()->width() : this->width();
    const bool wide = width >= kWideFrom;
    const bool compact = width < kTodayWideFrom;
    // Must be read before the teardown, while _scroll still points to the old page; the first
    // render has none and starts at 0.
    const int scrolled = _scroll ? _scroll->verticalScrollBar()->value() : 0;
    _builtForm = formOf(width);

    // takeAt() hands over the layout item but leaves its widget alive. Deletion is deferred
    // because a rebuild can start from a signal of one of these widgets, and hiding keeps the old
    // page from showing until then.
    while (QLayoutItem *item = _outer->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }

    const auto [scroll, page, column] = makeCentredPage(width >= Breakpoints::wide);
    page->setObjectName(QStringLiteral("homePage"));
    column->addWidget(buildHeader(wide));

    auto onCountDrawer = [this] { openCountDrawer(); };
    QWidget *today = home.isManager()
                         ? static_cast<QWidget *>(new TodayHero(translator, format, _router, home,
                                                                onCountDrawer, compact))
                         : new TodayHeroLite(translator, format, _router, home, compact);
    QWidget *demo = nullptr;
    // The list must have loaded and be empty. A missing value means the sales are not known yet,
    // and that must not pass for a shop without sales.
    if (home.isManager() && home.recentSales() && home.recentSales()->isEmpty() &&
        DemoShopCard::isWanted(_app.preferences))
        demo = new DemoShopCard(translator, _app.preferences, _app.urlLauncher);
    QWidget *actions = new QuickActions(translator, _router, home, _sheets, onCountDrawer);
    QWidget *attention = new AttentionList(translator, format, _router, home.attentionRows(),
                                           home.hasLoaded(), onCountDrawer);
    QWidget *recent = home.canSell() ? recentSales(translator, format, _router, home) : nullptr;
    QWidget *stock =
        home.canManageProducts() ? lowStockList(translator, format, _router, home) : nullptr;
    QWidget *top = home.isManager() ? topSellers(translator, format, _router, home) : nullptr;

    if (wide) {
        auto *columns = new QHBoxLayout;
        columns->setSpacing(16);
        // The stretch factors share the width 3 to 2: a row of 1016 pixels has 1000 left after the
        // gap, about 600 and 400 unless minimum sizes demand otherwise.
        columns->addWidget(columnOf({today, demo, attention, top}), 3);
        columns->addWidget(columnOf({actions, recent, stock}), 2);
        column->addLayout(columns);
    } else {
        for (QWidget *section : {today, demo, actions, attention, recent, stock, top}) {
            if (section)
                column->addWidget(section);
        }
    }
    column->addStretch();

    _scroll = scroll;
    _scroll->setObjectName(QStringLiteral("homeScroll"));
    _page = page;
    if (wide) {
        _outer->addWidget(_scroll);
    } else {
        _outer->addWidget(new AppRefreshIndicator(
            _app.api->cache(), [this]() -> QCoro::Task<void> { return _provider->fetchAll(); },
            _scroll));
    }
    _scroll->verticalScrollBar()->setValue(scrolled);
}

HomeScreen::HomeScreen(AppContext &app, Router &router, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
{
    setObjectName(QStringLiteral("homeScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The direct call after connecting builds the first body without waiting for the session to
    // change.
    connect(app.auth, &AuthProvider::changed, this, &HomeScreen::followSession);
    followSession();
}

void HomeScreen::followSession()
{
    const std::optional<QString> storeId = _app.auth->activeStoreId();
    // The session signals more than store changes; with the same store the body and its loaded
    // figures stay. The _body test matters at the start, when both ids may be empty and equal yet
    // nothing has been built.
    if (_body && storeId == _storeId)
        return;
    _storeId = storeId;
    if (_body) {
        _body->hide();
        _body->deleteLater();
    }
    _body = new HomeBody(_app, _router);
    layout()->addWidget(_body);
}

} // namespace corvanta
