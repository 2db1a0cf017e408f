/*
 * Shows the shop's stock purchases with their totals, period and status filters, paging and the
 * purchases still waiting in the outbox, and lets the user pay several at once. The provider holds
 * the state and the screen draws it: build() creates the empty page for the current width class,
 * and render() fills it at the end of each build and again whenever the provider reports a change.
 * User actions go to the provider and come back as such a change. The provider, list model, row
 * cursor, filter bar and bulk pay bar belong to the screen and outlive rebuilds, while the page
 * under _content, with the pointers into it, is replaced. Rebuilds follow a new width class, a
 * language change, a store switch or cleared filters.
 */
#include "features/purchases/screens/purchases_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/layout/back_interceptor.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/providers/coalesced_reload.h"
#include "core/providers/pending_rows.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/sync/sync_engine.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/active_row_frame.h"
#include "core/widgets/app_refresh_action.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/date_range_filter_bar.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/item_long_press.h"
#include "core/widgets/layout_clearing.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/pending_card.h"
#include "core/widgets/pending_chip.h"
#include "core/widgets/pending_record_list.h"
#include "core/widgets/pending_style.h"
#include "core/widgets/pending_sync_notice.h"
#include "core/widgets/query_error_state.h"
#include "core/widgets/refresh_from_server.h"
#include "core/widgets/row_cursor.h"
#include "core/widgets/search_field.h"
#include "core/widgets/stat_card.h"
#include "core/widgets/window_size.h"
#include "features/purchases/providers/purchases_provider.h"
#include "features/purchases/utils/purchase_access.h"
#include "features/purchases/widgets/bulk_pay_bar.h"
#include "features/purchases/widgets/bulk_pay_sheet.h"
#include "features/purchases/widgets/purchase_list_delegate.h"
#include "features/purchases/widgets/purchase_list_model.h"
#include "features/purchases/widgets/purchase_list_view.h"
#include "features/purchases/widgets/purchases_filter_sheet.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace corvanta {

namespace {

constexpr int kPurchasesSearchMaxWidth = 384;

// Sorts a width into four classes that the rest of the code compares against. From 1 up the three
// figures share a row, the suppliers button has a label and the bulk bar is wide; from 2 up the
// pills and the search stand side by side; 3 adds a refresh button beside the search. A window
// resize rebuilds the page only when this number changes.
int purchasesWidthClass(int width)
{
    return width >= Breakpoints::large    ? 3
           : width >= Breakpoints::wide   ? 2
           : width >= Breakpoints::medium ? 1
                                          : 0;
}

// The backend answered, so it did not take the request.
bool answered(const std::exception_ptr &failure)
{
    // An exception_ptr does not reveal its type, so it is thrown again here to be sorted by the
    // handlers. Only an ApiException of kind BadResponse counts as an answer; other kinds and
    // other exceptions leave the outcome open, and paySelection() then reads the list again.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        return error.kind() == ApiErrorKind::BadResponse;
    } catch (...) {
        return false;
    }
}

QSet<QString> selectedIds(const PurchasesProvider &provider)
{
    // The provider's selection pairs each id with what is owed on it, but the list model needs
    // only to know which rows are ticked.
    QSet<QString> ids;
    for (const auto &[id, owed] : provider.selection())
        ids.insert(id);
    return ids;
}

} // namespace

PurchasesScreen::PurchasesScreen(AppContext &app, Router &router, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(new PurchasesProvider(*app.api, *app.translator, *app.clock, purchaseTimeZone(app),
                                      mayRecordPurchases(app), this))
    , _model(new PurchaseListModel(*app.translator, this))
    , _cursor(new RowCursor([this] { return int(_provider->items().size()); },
                            [this](int row) { openRow(row); }, this))
    , _bulkBar(new BulkPayBar(*app.translator, this))
    , _filterBar(new DateRangeFilterBar(
          *app.translator, *app.clock,
          {.name = QStringLiteral("purchases"),
           .toggleIcon =
               [] { return glyphIcon(AppIcons::filterList, QColor(AppColors::textSoft), 16); },
           .customRange = [this] { return purchaseCustomRange(*_provider); },
           .applyCustomRange =
               [this](const DateRange &days) {
                   _provider->applyCustomRange(days.start.toString(Qt::ISODate),
                                               days.end.toString(Qt::ISODate));
               },
           .hasActiveFilters = [this] { return _provider->hasActiveFilters(); },
           .clear = [this] { _provider->clearFilters(); }},
          this))
{
    setObjectName(QStringLiteral("purchasesScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The sync engine may be null, as the test further down shows; the provider is handed whatever
    // there is.
    _provider->setOutbox(app.database, app.syncEngine);
    connect(_bulkBar, &BulkPayBar::toggleAllRequested, _provider,
            &PurchasesProvider::toggleSelectAll);
    connect(_bulkBar, &BulkPayBar::cancelRequested, _provider, &PurchasesProvider::cancelSelecting);
    connect(_bulkBar, &BulkPayBar::payRequested, this, [this] { paySelection(); });
    // Slots on the same thread run in the order they were connected, so the cursor drops its row
    // before render() puts other purchases under it.
    connect(_provider, &PurchasesProvider::changed, _cursor, &RowCursor::resetActiveRow);
    connect(_provider, &PurchasesProvider::changed, this, &PurchasesScreen::render);
    // The cursor's actions are fetched anew whenever the active row moves, so bindKeys() runs
    // again each time.
    connect(_cursor, &RowCursor::activeRowChanged, this, &PurchasesScreen::bindKeys);
    connect(_cursor, &RowCursor::activeRowChanged, this, &PurchasesScreen::showActiveRow);
    connect(_filterBar, &DateRangeFilterBar::openChanged, this, &PurchasesScreen::renderFilters);
    // The search field starts again empty; the button that asked goes with the old page.
    connect(_filterBar, &DateRangeFilterBar::cleared, this, &PurchasesScreen::build,
            Qt::QueuedConnection);
    // Resizing within a class leaves the page and its scroll position alone. Crossing into another
    // class builds it again, since the layouts differ.
    new WindowSize(this, [this](QSize size) {
        if (purchasesWidthClass(size.width()) != _widthClass)
            build();
    });
    // Back ends the choosing of purchases to pay before it leaves the page.
    new BackInterceptor(this, [this] {
        // Returning false lets Back go on to leave the page; returning true means it has been used
        // up here.
        if (!_provider->selecting())
            return false;
        _provider->cancelSelecting();
        return true;
    });
    followStoreSwitches(this, app.appState, [this] { followStore(); });
    if (app.syncEngine) {
        // A queued purchase reached the backend: bring it into the list once a drain settles.
        auto *synced = new CoalescedReload([this] { return _provider->refresh(); }, this);
        connect(app.syncEngine, &SyncEngine::syncedCountChanged, synced, &CoalescedReload::request);
    }
    // The page has to exist before any provider change is drawn, because render() uses the widgets
    // made here without testing for null.
    build();
    bindKeys();
}

void PurchasesScreen::bindKeys()
{
    const RowActions rows = _cursor->rowActions();
    // The map is put together anew on each call. The first call creates the binding, and later
    // ones swap its actions, so there is one binding for the life of the screen.
    PageActionMap map{{PageActionKind::rowDown, rows.rowDown},
                      {PageActionKind::rowUp, rows.rowUp},
                      {PageActionKind::rowOpen, rows.rowOpen},
                      {PageActionKind::refresh, [this] {
                           refreshFromServer(_app.api->cache(),
                                             [this] { return _provider->refresh(); });
                       }}};
    // The shortcut for a new purchase follows the same right as the add button in the header, so
    // the key offers nothing the page hides.
    if (mayRecordPurchases(_app))
        map[PageActionKind::newItem] = [this] { _router.go(QStringLiteral("/purchases/new")); };
    if (_keys)
        _keys->setActions(std::move(map));
    else
        _keys = new PageActionBinding(std::move(map), this);
}

void PurchasesScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Every text changes; Qt is still telling the widgets that the rebuild deletes.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &PurchasesScreen::build, Qt::QueuedConnection);
}

void PurchasesScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bulk bar is a child of the screen and in no layout, so nothing moves it along when the
    // size changes.
    placeBulkBar();
}

void PurchasesScreen::build()
{
    const int width = window() ? window()->width() : this->width();
    _widthClass = purchasesWidthClass(width);
    const bool wide = _widthClass >= 2;
    // The filter bar outlives the page, so it is told the new width before render() asks it for
    // its controls.
    _filterBar->setWide(wide);
    if (_content) {
        // Hidden at once, so the old page does not take up space beside the new one, but deleted
        // only later: the rebuild may have been set off from within that page.
        _content->hide();
        _content->deleteLater();
    }
    _loader = nullptr;

    const auto [scroll, page, column] = makeCentredPage(wide);
    page->setObjectName(QStringLiteral("purchasesPage"));
    _column = column;
    column->addWidget(header());
    _stats = new QWidget;
    _stats->setObjectName(QStringLiteral("purchasesStats"));
    // With Ignored the row takes whatever width the column has. The cards' own width hints would
    // otherwise push a narrow page wider than the window.
    _stats->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Left empty here, like the filter panel's layout below. renderStats() and renderFilters()
    // cast these layouts back to the types given here, so the types have to match.
    new QGridLayout(_stats);
    _stats->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_stats);
    column->addWidget(filterRow());
    _filterPanel = new QFrame;
    _filterPanel->setObjectName(QStringLiteral("purchasesFilterPanel"));
    _filterPanel->setProperty("card", true);
    new QVBoxLayout(_filterPanel);
    column->addWidget(_filterPanel);

    auto *notice = PendingSyncNotice::following(_app);
    notice->setObjectName(QStringLiteral("purchasesPendingNotice"));
    column->addWidget(notice);
    column->addWidget(rangeRow());
    buildList(column);
    column->addStretch();

    const ReloadOperation reload = [this] { return _provider->refresh(); };
    _content = refreshableWhenNarrow(width, _app.api->cache(), reload, scroll);
    layout()->addWidget(_content);
    // The widgets above are mostly blank until this call. It also brings back the state of a
    // rebuilt page, since all of its content is read from the provider.
    render();
}

QWidget *PurchasesScreen::header()
{
    const Translator &translator = *_app.translator;
    auto *actions = new QWidget;
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    // The suppliers button hangs on the same right as the money figures: someone who may not see
    // the totals is not offered the way to the suppliers' accounts.
    if (_provider->canSeeStats()) {
        const QString label = translator.tr(QStringLiteral("nav.suppliers"));
        // Named on the button where there is room, by its icon alone on a phone.
        auto *suppliers = new QPushButton(_widthClass >= 1 ? label : QString());
        suppliers->setObjectName(QStringLiteral("purchasesSuppliers"));
        suppliers->setProperty("variant", QStringLiteral("outlined"));
        suppliers->setIcon(glyphIcon(AppIcons::localShipping, QColor(AppColors::text), 18));
        // On a phone the button has no text, so the name for screen readers and the tooltip have
        // to carry it.
        suppliers->setAccessibleName(label);
        suppliers->setToolTip(label);
        connect(suppliers, &QPushButton::clicked, this,
                [this] { ReturnToNavigation::goWithReturn(_router, u"/suppliers"); });
        actionRow->addWidget(suppliers);
    }
    if (mayRecordPurchases(_app)) {
        auto *add = new QPushButton(glyphIcon(AppIcons::add, QColor(AppColors::onPrimary), 18),
                                    translator.tr(QStringLiteral("purchases.add")));
        add->setObjectName(QStringLiteral("purchasesNew"));
        connect(add, &QPushButton::clicked, this,
                [this] { _router.go(QStringLiteral("/purchases/new")); });
        actionRow->addWidget(add);
    }
    PageHeader::Options options;
    options.title = translator.tr(QStringLiteral("nav.purchases"));
    options.subtitle = translator.tr(QStringLiteral("purchases.desc"));
    // A user with neither right gets no buttons. The empty container has no parent yet and nobody
    // would free it, so it is deleted here instead of being handed to the header.
    if (actionRow->count() > 0)
        options.actions = actions;
    else
        delete actions;
    return new PageHeader(translator, _app.api->cache(), std::move(options));
}

QWidget *PurchasesScreen::filterRow()
{
    const Translator &translator = *_app.translator;
    const bool wide = _widthClass >= 2;
    auto *filters = new QWidget;
    filters->setObjectName(QStringLiteral("purchasesFilterRow"));
    // Pills and search share one line on a wide window and are stacked below that. The common base
    // type lets the rest of the method fill either one.
    auto *row = wide ? static_cast<QBoxLayout *>(new QHBoxLayout(filters))
                     : static_cast<QBoxLayout *>(new QVBoxLayout(filters));
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(presetPills());
    if (!wide) {
        // The custom range under the pills, only while the period is custom.
        auto *range = new PurchasesCustomRangeField(*_provider, translator, *_app.clock, filters);
        row->addWidget(range, 0, Qt::AlignLeading);
        // The field is the context object, so the connection goes with the old page while the
        // provider stays.
        connect(_provider, &PurchasesProvider::changed, range, [range, provider = _provider] {
            range->setVisible(provider->preset() == u"custom");
        });
        // Set once by hand, because no change signal comes just for building the page.
        range->setVisible(_provider->preset() == u"custom");
    }
    // The provider keeps the search term and the new field starts from it, so the filter and the
    // text still agree after a resize or a language change.
    _search = new SearchField(
        translator, {.initialValue = _provider->search(),
                     .hint = translator.tr(QStringLiteral("purchases.searchPlaceholder"))});
    _search->setObjectName(QStringLiteral("purchasesSearch"));
    connect(_search, &SearchField::changed, _provider, &PurchasesProvider::setSearch);
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    if (wide)
        _search->setMaximumWidth(kPurchasesSearchMaxWidth);
    searchRow->addWidget(_search, 1);
    // An empty holder: renderFilters() has the filter bar put its controls in here.
    _filterExtras = new QWidget;
    new QHBoxLayout(_filterExtras);
    _filterExtras->layout()->setContentsMargins(0, 0, 0, 0);
    _filterExtras->layout()->setSpacing(8);
    searchRow->addWidget(_filterExtras);
    // A wide window keeps the search at its maximum width and fills the rest with a stretch. A
    // narrow one gets the filter button instead.
    if (wide)
        searchRow->addStretch();
    else
        searchRow->addWidget(new PurchasesFilterButton(*_provider, translator));
    if (_widthClass >= 3) {
        searchRow->addWidget(new RefreshIconButton(
            translator, _app.api->cache(), [this] { return _provider->refresh(); }, 44, 12));
    }
    row->addLayout(searchRow, 1);
    return filters;
}

QWidget *PurchasesScreen::presetPills()
{
    // Created without pills; renderFilters() fills the row and makes it anew on each change.
    _presets = new QWidget;
    auto *pills = new QHBoxLayout(_presets);
    pills->setContentsMargins(0, 0, 0, 0);
    pills->setSpacing(8);
    pills->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // The row scrolls sideways where the pills do not fit.
    auto *scroll = new QScrollArea;
    _presetScroll = scroll;
    scroll->setObjectName(QStringLiteral("purchasesPresets"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(_presets);
    // A scroll area has no natural height of one row, so it is pinned here; otherwise it could
    // take space from the list.
    scroll->setFixedHeight(44);
    return scroll;
}

QWidget *PurchasesScreen::rangeRow()
{
    // The count and the total stay blank until renderRangeRow(). The button's text is set here,
    // since only a language change alters it, and that rebuilds the page.
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("purchasesRangeRow"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    _rangeCount = new QLabel;
    _rangeCount->setObjectName(QStringLiteral("purchasesRangeCount"));
    _rangeCount->setProperty("authFieldLabel", true);
    row->addWidget(_rangeCount);
    _selectToPay = new QPushButton(glyphIcon(AppIcons::check, QColor(AppColors::primary), 16),
                                   _app.translator->tr(QStringLiteral("purchases.selectToPay")));
    _selectToPay->setObjectName(QStringLiteral("purchasesSelect"));
    _selectToPay->setProperty("variant", QStringLiteral("choice"));
    _selectToPay->setCursor(Qt::PointingHandCursor);
    connect(_selectToPay, &QPushButton::clicked, _provider,
            [this] { _provider->startSelecting(); });
    row->addWidget(_selectToPay);
    row->addStretch(1);
    _rangeTotal = new QLabel;
    _rangeTotal->setObjectName(QStringLiteral("purchasesRangeTotal"));
    _rangeTotal->setProperty("authFieldLabel", true);
    row->addWidget(_rangeTotal);
    return line;
}

void PurchasesScreen::buildList(QVBoxLayout *column)
{
    const Translator &translator = *_app.translator;
    _loader = new PageLoader(translator, {});
    _loader->setObjectName(QStringLiteral("purchasesLoading"));
    column->addWidget(_loader);

    // The empty or failed state stands where the outbox's purchases would, only when none wait.
    auto *emptyHolder = new QWidget;
    emptyHolder->setObjectName(QStringLiteral("purchasesEmptySlot"));
    // The holder goes to the pending list as its placeholder and is not added to the column
    // directly. renderList() puts the error or the empty text into this layout.
    _emptySlot = new QVBoxLayout(emptyHolder);
    _emptySlot->setContentsMargins(0, 0, 0, 0);
    _pending = pendingPurchases(emptyHolder);
    column->addWidget(_pending);

    _list = new PurchaseListView;
    // The list and its delegate are made for each page, while the model they read belongs to the
    // screen and carries the purchases over.
    _delegate = new PurchaseListDelegate(*_model, translator, *_app.format, _list);
    _delegate->setCompact(_widthClass < 2);
    _list->setCardDelegate(_delegate);
    _list->setModel(_model);
    // A click goes through openRow(), the same way as the keyboard's open action, so both obey the
    // choosing of purchases to pay.
    connect(_list, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { openRow(index.row()); });
    new ItemLongPress(_list, [this](const QModelIndex &index) { longPressRow(index.row()); });
    _frame = new ActiveRowFrame(_list, 14);
    // The cursor survives the rebuild, so the new frame is given its row at once rather than at
    // the next move.
    _frame->setActiveRow(_cursor->activeRow());
    // The list takes ownership of the effect. renderList() casts graphicsEffect() to this type on
    // each call, so the list must not go without it or be given another kind.
    _list->setGraphicsEffect(new QGraphicsOpacityEffect);
    column->addWidget(_list);

    _pages = new PaginationBar(translator);
    _pages->setObjectName(QStringLiteral("purchasesPager"));
    connect(_pages, &PaginationBar::pageChangeRequested, _provider, &PurchasesProvider::setPage);
    column->addWidget(_pages, 0, Qt::AlignHCenter);
}

PendingRecordList *PurchasesScreen::pendingPurchases(QWidget *placeholder)
{
    // Purchases still in the outbox stay listed, a failed one with its mark, until the backend
    // has them or the user throws them away.
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    // Looked up once per build and copied into the row factory below.
    const bool mayAct = mayRecordPurchases(_app);
    // The pending list keeps this function and calls it for its rows after this method has
    // returned. The two references lead to objects held through the app context, not to locals, so
    // they are still valid then.
    auto item = [this, &translator, &format, mayAct](const OutboxData &row) -> QWidget * {
        const JsonObject payload = row.payload();
        const QString vendor = payload.value(QStringLiteral("vendorName")).toString().trimmed();
        const JsonValue items = payload.value(QStringLiteral("items"));
        // A payload without an item array counts as 0 items instead of failing the row.
        const qsizetype count = items.isArray() ? items.toArray().size() : 0;
        auto *line = new QWidget;
        auto *column = new QVBoxLayout(line);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(2);
        auto *top = new QHBoxLayout;
        column->addLayout(top);
        auto *name = new QLabel(
            vendor.isEmpty() ? translator.tr(QStringLiteral("purchases.noVendor")) : vendor);
        // The vendor is free text: as plain text, a name with angle brackets is shown as typed and
        // not read as markup.
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        name->setProperty("textStyle", QStringLiteral("titleSmall"));
        top->addWidget(name, 1);
        top->addWidget(new PendingChip(translator, row.status));
        top->addWidget(new QLabel(formatTotal(row.totalAmount, format)));
        auto *itemCount =
            new QLabel(translator.trParams(QStringLiteral("purchases.itemCount"),
                                           {{QStringLiteral("count"), QString::number(count)}}));
        itemCount->setObjectName(QStringLiteral("pendingItemCount"));
        pendingMutedStyle().applyTo(itemCount);
        column->addWidget(itemCount);
        // Only a failed row can be retried or discarded, and only by someone who may record
        // purchases. A row in another state shows its chip alone.
        if (mayAct && row.status == OutboxStatus::failed) {
            // On a line of their own: beside the name they leave a phone no room for it.
            auto *actions = new QHBoxLayout;
            actions->addStretch(1);
            column->addLayout(actions);
            // A copy, since the row reference is good for this call only and the buttons are
            // pressed much later.
            const qint64 id = row.id;
            // Makes one text button and adds it to the line. The row's id ends the object name, so
            // row 7 gets "pendingRetry_7" and "pendingDiscard_7" and the buttons of several rows
            // stay apart.
            const auto action = [&](const char *key, const char *objectName) {
                auto *button = new QPushButton(translator.tr(QString::fromLatin1(key)));
                button->setObjectName(QString::fromLatin1(objectName) + QString::number(id));
                button->setProperty("variant", QStringLiteral("text"));
                actions->addWidget(button);
                return button;
            };
            connect(action("purchases.retryPending", "pendingRetry_"), &QPushButton::clicked, this,
                    [this, id] { _provider->retryFailed(id); });
            connect(action("purchases.discardPending", "pendingDiscard_"), &QPushButton::clicked,
                    this, [this, id] { discardPending(id); });
        }
        return new PendingCard(line);
    };
    // The store is read once, when the list is made. A switch to another store therefore needs a
    // new list, which followStore() gets by rebuilding the page.
    auto *rows =
        new PendingRows(QStringLiteral("purchase"), _app.database, _app.auth->activeStoreId());
    auto *pending = new PendingRecordList(item, placeholder, rows);
    pending->setObjectName(QStringLiteral("purchasesPending"));
    return pending;
}

QCoro::Task<> PurchasesScreen::discardPending(qint64 rowId)
{
    // The screen may be gone after either await, so the guard is tested before each use of it.
    QPointer self(this);
    const Translator &translator = *_app.translator;
    // Held in a local, so the call below does not go through the screen.
    PurchasesProvider *provider = _provider;
    ConfirmationOptions options{
        .title = translator.tr(QStringLiteral("purchases.discardPendingTitle")),
        .message = translator.tr(QStringLiteral("purchases.discardPendingMessage")),
        .confirmText = translator.tr(QStringLiteral("purchases.discardPending")),
        .variant = ConfirmationVariant::destructive};
    const bool confirmed = co_await showConfirmationDialog(this, std::move(options));
    if (!self || !confirmed)
        co_return;
    try {
        // False is no failure: it gets an information toast that the entry is gone, not an error.
        const bool discarded = co_await provider->discardFailed(rowId);
        if (self && !discarded)
            AppToast::info(this, translator.tr(QStringLiteral("purchases.discardPendingGone")));
    } catch (...) {
        // Reported even if the screen has been closed; only the toast needs it.
        ErrorReporter::report(std::current_exception(), QStringLiteral("purchases: discard"));
        if (self)
            AppToast::error(this, translator.tr(QStringLiteral("common.error")));
    }
}

void PurchasesScreen::followStore()
{
    // Queued on the screen, so the work starts once the current store change has been handled, and
    // Qt drops it if the screen is deleted first. The provider is reset before build(), which
    // reads the search term and the period from it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            _filterBar->close();
            _provider->resetForStoreSwitch();
            // The outbox list and the search field belong to the store that was left.
            build();
        },
        Qt::QueuedConnection);
}

void PurchasesScreen::render()
{
    // Each part reads the provider afresh and none relies on what the last call drew, so calling
    // this more often than needed does no harm to the result.
    renderStats();
    renderFilters();
    renderRangeRow();
    renderList();
    renderBulkBar();
}

void PurchasesScreen::renderStats()
{
    // The cards take their content when they are made, so the old ones are thrown out and new ones
    // built on every change.
    retireChildren(_stats);
    _stats->setVisible(_provider->canSeeStats());
    // Without the right to see money figures the row is hidden and no card is created at all.
    if (!_provider->canSeeStats())
        return;
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    // Builds the cards for today and for the month. A summary that is not there is shown as a
    // total of 0 with 0 entries.
    const auto counted = [&](const char *name, const char *label, char16_t icon, StatTone tone,
                             const std::optional<StockPurchaseSummary> &summary) {
        StatCard::Options options;
        options.icon = icon;
        options.tone = tone;
        options.label = translator.tr(QString::fromLatin1(label));
        options.value = formatTotal(summary ? summary->total : 0, format);
        options.hint = formatNumber(double(summary ? summary->count : 0), format) + u' ' +
                       translator.tr(QStringLiteral("purchases.entries"));
        auto *card = new StatCard(std::move(options));
        card->setObjectName(QString::fromLatin1(name));
        return card;
    };
    StatCard *today = counted("statToday", "purchases.summaryToday", AppIcons::shoppingCart,
                              StatTone::blue, _provider->todaySummary());
    StatCard *month = counted("statMonth", "purchases.summaryMonth", AppIcons::receiptLong,
                              StatTone::violet, _provider->monthSummary());
    const std::optional<StockPurchaseSummary> &overall = _provider->overallSummary();
    const double owed = overall ? overall->outstandingTotal : 0;
    StatCard::Options options;
    options.icon = AppIcons::payments;
    // The colour and the badge turn on the same test: 250 owed gives rose and the "to pay" badge,
    // 0 gives emerald and the "all clear" one.
    options.tone = owed > 0 ? StatTone::rose : StatTone::emerald;
    options.tintValue = true;
    options.label = translator.tr(QStringLiteral("purchases.outstanding"));
    options.value = formatTotal(owed, format);
    options.tag = translator.tr(owed > 0 ? QStringLiteral("suppliers.badgeToPay")
                                         : QStringLiteral("customers.badgeAllClear"));
    options.hint = translator.tr(QStringLiteral("purchases.outstandingDesc"));
    // What is owed is owed to suppliers: the card opens their book.
    options.onTap = [this] { ReturnToNavigation::goWithReturn(_router, u"/suppliers"); };
    auto *outstanding = new StatCard(std::move(options));
    outstanding->setObjectName(QStringLiteral("statOwed"));
    outstanding->announceAsLink();
    // The card leads to the suppliers, so it is announced by its destination.
    outstanding->setAccessibleName(translator.tr(QStringLiteral("nav.suppliers")));

    auto *grid = static_cast<QGridLayout *>(_stats->layout());
    grid->setSpacing(12);
    if (_widthClass >= 1) {
        grid->addWidget(today, 0, 0);
        grid->addWidget(month, 0, 1);
        grid->addWidget(outstanding, 0, 2);
        return;
    }
    // On a phone today and the month share the first row, and what is owed spans both columns
    // below.
    grid->addWidget(today, 0, 0);
    grid->addWidget(month, 0, 1);
    grid->addWidget(outstanding, 1, 0, 1, 2);
}

void PurchasesScreen::renderFilters()
{
    const Translator &translator = *_app.translator;
    const bool wide = _widthClass >= 2;
    const bool custom = _provider->preset() == u"custom";
    // The pills are remade on each change, which also brings their checked state in line with the
    // provider.
    retireChildren(_presets);
    int pillsWidth = 0;
    for (const char *preset : {"today", "week", "month", "year", "custom"}) {
        const QString code = QString::fromLatin1(preset);
        // The code serves three ends: "week" gives the text key "expenses.preset.week", the object
        // name "preset_week" and the value compared with the provider's period.
        QPushButton *pill =
            filterPill(translator.tr(QStringLiteral("expenses.preset.") + code).toUpper(),
                       QStringLiteral("preset_") + code, _provider->preset() == code);
        setStyleState(pill, "filled", true);
        connect(pill, &QPushButton::clicked, this, [this, code, pill] {
            // A click may flip the pill by itself, so it is put back to what the provider says. If
            // the user taps "custom" and then gives up the date choice, the mark is still on the
            // old period.
            pill->setChecked(_provider->preset() == code);
            tapPreset(code);
        });
        _presets->layout()->addWidget(pill);
        // Adds up the room all five pills need side by side, one spacing for each: with a spacing
        // of 8, that is 40 on top of their own widths.
        pillsWidth += pill->sizeHint().width() + _presets->layout()->spacing();
    }
    // Beside the search on a wide window the pills keep their room; below it the row scrolls.
    if (wide)
        _presetScroll->setMinimumWidth(pillsWidth);

    _filterBar->renderControls(_filterExtras);
    // When the filter bar has no panel to draw, there is nothing to add to it. Otherwise the rows
    // for purchases are appended below whatever it has put there.
    if (!_filterBar->renderPanel(_filterPanel))
        return;
    auto *panel = static_cast<QVBoxLayout *>(_filterPanel->layout());
    const auto caption = [](const QString &text) {
        auto *label = new QLabel(text.toUpper());
        label->setProperty("authFieldLabel", true);
        return label;
    };
    panel->addWidget(caption(translator.tr(QStringLiteral("purchases.paymentStatus"))));
    panel->addWidget(purchaseStatusChips(*_provider, translator, false));
    if (custom) {
        panel->addWidget(caption(translator.tr(QStringLiteral("expenses.from")) +
                                 QStringLiteral(" – ") +
                                 translator.tr(QStringLiteral("expenses.to"))));
        panel->addWidget(new PurchasesCustomRangeField(*_provider, translator, *_app.clock), 0,
                         Qt::AlignLeading);
    }
}

void PurchasesScreen::renderRangeRow()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    _rangeCount->setText((formatNumber(double(_provider->total()), format) + u' ' +
                          translator.tr(QStringLiteral("purchases.entries")))
                             .toUpper());
    // Choosing is offered to those who may record purchases, when it is not already under way and
    // at least one listed purchase can be paid. Otherwise the button would lead to a mode with
    // nothing to tick.
    _selectToPay->setVisible(mayRecordPurchases(_app) && !_provider->selecting() &&
                             !_provider->payable().isEmpty());
    _rangeTotal->setVisible(_provider->canSeeStats());
    const std::optional<StockPurchaseSummary> &range = _provider->rangeSummary();
    // Written even while the label is hidden; a missing summary reads as 0.
    _rangeTotal->setText(translator.tr(QStringLiteral("expenses.rangeTotal")).toUpper() +
                         QStringLiteral(": ") + formatTotal(range ? range->total : 0, format));
}

void PurchasesScreen::renderList()
{
    const Translator &translator = *_app.translator;
    const PurchasesProvider &state = *_provider;
    // True only until the first result. Later loads keep the list on screen, so changing the page
    // or a filter does not flash the loader.
    const bool firstLoad = state.loading() && !state.loaded();
    const bool empty = state.items().isEmpty();
    _loader->setVisible(firstLoad);
    _pending->setVisible(!firstLoad);
    // The model mirrors the provider's items in the same order, and openRow() and longPressRow()
    // rely on it: they take a row of the list as an index into those items.
    _model->setPurchases(firstLoad ? QList<StockPurchase>() : state.items());
    _model->setSelection(state.selecting(), selectedIds(state));
    _list->setVisible(!firstLoad && !empty);
    // A reload dims the page it is about to replace.
    static_cast<QGraphicsOpacityEffect *>(_list->graphicsEffect())
        ->setOpacity(state.loading() ? 0.6 : 1.0);
    // With a single page there is nowhere to turn to, so the pager is hidden.
    _pages->setVisible(!firstLoad && !empty && state.totalPages() > 1);
    _pages->setPages(state.page(), state.totalPages());
    _pages->setBusy(state.loading());

    // Cleared before the early return, so that an old error or empty text goes away as soon as
    // purchases arrive.
    retireChildren(_emptySlot->parentWidget());
    if (firstLoad || !empty)
        return;
    // Reached only when there are no purchases to list. If a reload fails while some are held,
    // they stay on screen and this slot stays empty.
    if (state.error()) {
        QueryErrorState::Options options;
        options.onRetry = [this] { _provider->fetch(); };
        options.message = state.error();
        auto *failed = new QueryErrorState(translator, std::move(options));
        failed->setObjectName(QStringLiteral("purchasesError"));
        _emptySlot->addWidget(failed);
        return;
    }
    auto *none = new QWidget;
    none->setObjectName(QStringLiteral("purchasesEmpty"));
    auto *column = new QVBoxLayout(none);
    column->setContentsMargins(16, 32, 16, 32);
    column->setSpacing(6);
    auto *title = new QLabel(translator.tr(QStringLiteral("purchases.empty")));
    title->setProperty("textStyle", QStringLiteral("titleSmall"));
    title->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(translator.tr(QStringLiteral("purchases.emptyDesc")));
    text->setProperty("muted", true);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addWidget(text);
    _emptySlot->addWidget(none);
}

void PurchasesScreen::renderBulkBar()
{
    const bool selecting = _provider->selecting();
    // Room under the last card, so that the bar hides none.
    const bool wideBar = _widthClass >= 1;
    // Only the bottom margin changes: 24 normally, and 24 plus the bar's reserved height while
    // purchases are being chosen. The other three sides are read back and set again as they were.
    _column->setContentsMargins(_column->contentsMargins().left(), _column->contentsMargins().top(),
                                _column->contentsMargins().right(),
                                24 + (selecting ? BulkPayBar::reservedHeight(wideBar) : 0));
    _bulkBar->setVisible(selecting);
    if (!selecting)
        return;
    const FormatContext &format = *_app.format;
    const int count = int(_provider->selection().size());
    // The width and the texts go in before the bar is placed, because placeBulkBar() asks for its
    // size hint.
    _bulkBar->setWide(wideBar);
    _bulkBar->setState({.countText = _app.translator->trParams(
                            QStringLiteral("purchases.bulkPayCount"),
                            {{QStringLiteral("count"), formatNumber(count, format)}}),
                        .totalText = formatTotal(_provider->selectedTotal(), format),
                        .allChosen = _provider->allPayableSelected(),
                        .canPay = count > 0,
                        .paying = _provider->paying()});
    placeBulkBar();
}

void PurchasesScreen::placeBulkBar()
{
    if (!_bulkBar->isVisible())
        return;
    const int height = _bulkBar->sizeHint().height();
    // Pinned to the bottom edge over the full width: on a screen 700 high, a bar of 64 starts at
    // 636.
    _bulkBar->setGeometry(0, this->height() - height, width(), height);
    // Each rebuild adds a new page as the latest child, which Qt stacks above its older siblings,
    // so the bar has to be lifted over it again.
    _bulkBar->raise();
}

void PurchasesScreen::showActiveRow()
{
    // The list never scrolls on its own: the frame brings the card to the middle of the page.
    _frame->setActiveRow(_cursor->activeRow());
}

QCoro::Task<> PurchasesScreen::tapPreset(QString preset)
{
    // The provider is not told "custom" here. The filter bar asks for the days, and they reach the
    // provider through the applyCustomRange function given to it in the constructor.
    if (preset == u"custom")
        co_await _filterBar->chooseCustomRange();
    else
        _provider->setPreset(preset);
}

void PurchasesScreen::openRow(int row)
{
    // The row comes from a click or from the keyboard cursor and may be out of range, for instance
    // when the list is empty; then nothing happens.
    if (row < 0 || row >= _provider->items().size())
        return;
    const StockPurchase &purchase = _provider->items().at(row);
    // While purchases are being chosen a row is ticked or unticked instead of opened. One that
    // cannot be paid ignores the tap, but does not open either.
    if (_provider->selecting()) {
        if (PurchaseListModel::isPayable(purchase))
            _provider->toggleSelected(purchase.id);
        return;
    }
    ReturnToNavigation::goWithReturn(_router, QString(QStringLiteral("/purchases/") + purchase.id));
}

void PurchasesScreen::longPressRow(int row)
{
    // A long press does nothing once choosing has begun, where a plain tap already ticks rows, or
    // for a user who may not record payments.
    if (row < 0 || row >= _provider->items().size() || _provider->selecting() ||
        !mayRecordPurchases(_app))
        return;
    const StockPurchase &purchase = _provider->items().at(row);
    // Choosing starts with the pressed purchase already ticked, unlike the button above the list,
    // which starts without naming one.
    if (PurchaseListModel::isPayable(purchase))
        _provider->startSelecting(purchase.id);
}

QCoro::Task<> PurchasesScreen::paySelection()
{
    QPointer self(this);
    // Read before the sheet opens, to show the user what is about to be paid. paySelected() gets
    // only the method and works from the provider's own selection.
    const int count = int(_provider->selection().size());
    const double total = _provider->selectedTotal();
    const std::optional<QString> method = co_await showBulkPaySheet(this, _app, count, total);
    // Closing the sheet without a method pays nothing and leaves the ticks in place.
    if (!self || !method)
        co_return;
    const Translator &translator = *_app.translator;
    try {
        const QString code = *method;
        const BulkPayResult result = co_await _provider->paySelected(code);
        if (!self)
            co_return;
        // The toast takes its count and amount from the backend's result, not from the figures
        // shown in the sheet.
        AppToast::success(
            this, translator.trParams(
                      QStringLiteral("purchases.bulkPaidToast"),
                      {{QStringLiteral("count"), formatNumber(result.paidCount, *_app.format)},
                       {QStringLiteral("amount"), formatTotal(result.totalPaid, *_app.format)}}));
    } catch (...) {
        // Kept in a variable because three things below need it: the report, the text of the
        // message and the test for an answer. It is reported before the guard, so a failure is
        // recorded even if the screen has been closed.
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("purchases: bulkPay"));
        if (!self)
            co_return;
        AppToast::error(
            this, writeErrorMessage(translator, failure,
                                    translator.tr(QStringLiteral("purchases.bulkPayFailed"))));
        // Without an answer the payment may have gone through: the due list is read again
        // before anything can be paid twice.
        if (!answered(failure)) {
            // When the backend did answer with an error this is skipped, so the ticks stay and the
            // user can try again with the same purchases.
            _provider->cancelSelecting();
            _provider->fetch();
        }
    }
}

} // namespace corvanta
