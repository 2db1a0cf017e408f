#include "features/sales/screens/sales_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "core/providers/auth_provider.h"
#include "core/providers/coalesced_reload.h"
#include "core/providers/pending_rows.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/shop/time_zones.h"
#include "core/sync/sync_engine.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/layout_clearing.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/pending_card.h"
#include "core/widgets/pending_chip.h"
#include "core/widgets/pending_record_list.h"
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

constexpr double kReloadingOpacity = 0.6;

int gridColumns(int width)
{
    if (width >= 1280)
        return 4;
    if (width >= Breakpoints::large)
        return 3;
    return width >= Breakpoints::medium ? 2 : 1;
}

QString timeZoneOf(const AppContext &app)
{
    const std::optional<UserInfo> &user = app.auth->user();
    return user ? shopTimeZone(user->organizationTimezone, user->country)
                : shopTimeZone(std::nullopt, std::nullopt);
}

} // namespace

SalesScreen::SalesScreen(AppContext &app, Router &router, const QString &date, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(
          new SalesProvider(*app.api, *app.translator, *app.clock, timeZoneOf(app), date, this))
    , _cursor(new RowCursor([this] { return int(_provider->sales().size()); },
                            [this](int row) { openRow(row); }, this))
    , _syncedReload(new CoalescedReload([this] { return _provider->fetch(); }, this))
{
    setObjectName(QStringLiteral("salesScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    connect(_provider, &SalesProvider::changed, _cursor, &RowCursor::resetActiveRow);
    connect(_provider, &SalesProvider::changed, this, &SalesScreen::renderBody);
    connect(_cursor, &RowCursor::activeRowChanged, this, &SalesScreen::renderBody);
    new WindowSize(this, [this](QSize size) {
        if (gridColumns(size.width()) != _builtColumns)
            build();
    });
    new PageActionBinding({{PageActionKind::periodPrev, [this] { periodPrev(); }},
                           {PageActionKind::periodNext, [this] { periodNext(); }},
                           {PageActionKind::rowDown, [this] { _cursor->rowDown(); }},
                           {PageActionKind::rowUp, [this] { _cursor->rowUp(); }},
                           {PageActionKind::rowOpen, [this] { _cursor->openActiveRow(); }}},
                          this);
    // The store the screen opened with is the one it was made for: the route's period stands and no
    // second load follows.
    followStoreSwitches(this, app.appState, [this] { followStore(); });
    _syncEngine = app.syncEngine;
    if (_syncEngine) {
        connect(_syncEngine, &SyncEngine::syncedCountChanged, _syncedReload,
                &CoalescedReload::request);
    }
    build();
}

SalesScreen::~SalesScreen()
{
    // The provider's late answers must find nobody listening.
    _provider->disconnect(this);
}

void SalesScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &SalesScreen::build, Qt::QueuedConnection);
}

void SalesScreen::followStore()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            _provider->resetForStoreSwitch();
            // The queued sales and the search field belong to the store now active.
            build();
        },
        Qt::QueuedConnection);
}

void SalesScreen::build()
{
    const Translator &translator = *_app.translator;
    const int width = window() ? window()->width() : this->width();
    _builtColumns = gridColumns(width);
    const bool inlineFilters = width >= Breakpoints::wide;
    delete _content;

    const auto [scroll, page, column] = makeCentredPage(width >= Breakpoints::wide);
    _content = scroll;
    page->setObjectName(QStringLiteral("salesPage"));

    auto *toolbar = new QWidget;
    auto *tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(12);
    auto *search = new SearchField(
        translator, {.initialValue = _provider->search(),
                     .hint = translator.tr(QStringLiteral("sales.searchPlaceholder")),
                     .debounce = std::chrono::milliseconds(300),
                     .height = 44});
    search->setObjectName(QStringLiteral("salesSearch"));
    if (width >= Breakpoints::medium)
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
    header.actions = toolbar;
    header.onRefresh = [this]() -> QCoro::Task<void> { return _provider->fetch(); };
    column->addWidget(new PageHeader(translator, _app.api->cache(), std::move(header)));
    column->addWidget(pendingSales());

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("salesBody"));
    _body = new QVBoxLayout(body);
    _body->setContentsMargins(0, 0, 0, 0);
    _body->setSpacing(16);
    column->addWidget(body);
    column->addStretch();

    layout()->addWidget(scroll);
    renderBody();
}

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
    auto *rows = new PendingRows(QStringLiteral("sale"), _app.database, _app.auth->activeStoreId());
    auto *pending = new PendingRecordList(item, nullptr, rows);
    pending->setObjectName(QStringLiteral("salesPending"));
    return pending;
}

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

void SalesScreen::renderBody()
{
    if (!_body)
        return;
    const Translator &translator = *_app.translator;
    clearLayout(_body);
    const SalesProvider &state = *_provider;
    const bool firstLoad = state.isLoading() && !state.hasLoaded();
    const bool failed = !state.isLoading() && state.errorText() && state.sales().isEmpty();
    if (QWidget *stand = makeLoadStateWidget(
            translator,
            {.loading = firstLoad,
             .failed = failed,
             .errorText = state.errorText(),
             .onRetry = [this] { _provider->fetch(); },
             .loadingLabel = translator.tr(QStringLiteral("sales.loading")).toUpper()})) {
        _body->addWidget(stand);
        return;
    }
    if (state.sales().isEmpty()) {
        _body->addWidget(emptyState());
        return;
    }
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("salesGrid"));
    auto *cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    const int spacing = _builtColumns >= 3 ? 20 : 16;
    cells->setSpacing(spacing);
    const std::optional<int> active = _cursor->activeRow();
    for (int row = 0; row < state.sales().size(); ++row) {
        auto *card = new SaleCard(state.sales().at(row), translator, *_app.format,
                                  [this, row] { openRow(row); });
        card->setActive(active == row);
        cells->addWidget(card, row / _builtColumns, row % _builtColumns);
    }
    for (int col = 0; col < _builtColumns; ++col)
        cells->setColumnStretch(col, 1);
    if (state.isLoading()) {
        auto *dim = new QGraphicsOpacityEffect(grid);
        dim->setOpacity(kReloadingOpacity);
        grid->setGraphicsEffect(dim);
    }
    // The page below the cards takes what height is left; the cards stay under the header.
    _body->addWidget(grid, 0, Qt::AlignTop);
    if (state.totalPages() > 1) {
        auto *pager = new PaginationBar(translator);
        pager->setObjectName(QStringLiteral("salesPager"));
        pager->setPages(state.page(), state.totalPages());
        pager->setBusy(state.isLoading());
        connect(pager, &PaginationBar::pageChangeRequested, _provider, &SalesProvider::setPage);
        _body->addWidget(pager, 0, Qt::AlignHCenter);
    }
}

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

void SalesScreen::stepPeriod(int step)
{
    const QStringList &values = salesDateValues();
    const int at =
        std::clamp(int(values.indexOf(_provider->dateFilter())) + step, 0, int(values.size()) - 1);
    _provider->setDateFilter(values.at(at));
}

} // namespace corvanta
