/*
 * Draws the expense book as one scrolling page and turns clicks and keys into calls on its
 * ExpensesProvider. Control runs in a loop: a filter, the pager or a write changes the provider,
 * its changed() signal calls render(), and the render methods read the provider again. build()
 * makes the page anew for another width class, language or store and ends in render(), which only
 * refills it. The render methods use pointers that build() sets, so build() has to come first.
 * Dialogs with work left after they close check that the screen still lives.
 */
#include "features/expenses/screens/expenses_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/network/api_client.h"
#include "core/providers/auth_provider.h"
#include "core/providers/coalesced_reload.h"
#include "core/providers/pending_rows.h"
#include "core/providers/store_switch.h"
#include "core/shop/money_format.h"
#include "core/sync/sync_engine.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_action.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/date_range_filter_bar.h"
#include "core/widgets/filter_sheet.h"
#include "core/widgets/filter_sheet_button.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/page_header.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/pending_record_list.h"
#include "core/widgets/pending_sync_notice.h"
#include "core/widgets/refresh_from_server.h"
#include "core/widgets/reveal_centred.h"
#include "core/widgets/row_cursor.h"
#include "core/widgets/search_field.h"
#include "core/widgets/stat_card.h"
#include "core/widgets/window_size.h"
#include "domain/json.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/utils/expense_access.h"
#include "features/expenses/widgets/category_manager.h"
#include "features/expenses/widgets/expense_card.h"
#include "features/expenses/widgets/expense_filters.h"
#include "features/expenses/widgets/expense_form_sheet.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kSearchMaxWidth = 384;

// Sorts a window width into four layouts, the narrowest being 0. From 1 the statistics stand in
// one row and the category button has its long label; from 2 the presets and the search share a
// line; from 3 a refresh button joins them.
int widthClassOf(int width)
{
    return width >= Breakpoints::large    ? 3
           : width >= Breakpoints::wide   ? 2
           : width >= Breakpoints::medium ? 1
                                          : 0;
}

// Takes direct children only: each deletes its own children, so a list that held those too would
// delete them twice.
void clearChildren(QWidget *holder)
{
    qDeleteAll(holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

// Empties a row that is drawn anew: its widgets go at once, and so does the stretch between them,
// which would otherwise be left behind on every redraw.
void clearRow(QLayout *row)
{
    // takeAt() gives up ownership, so the item has to be deleted as well as its widget. A stretch
    // has no widget, and deleting null does nothing.
    while (QLayoutItem *item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// Counts 0 while the summary is missing, so a card has its line from the first drawing on.
QString summaryLine(const std::optional<ExpenseSummary> &summary, const Translator &translator,
                    const FormatContext &format)
{
    return formatNumber(double(summary ? summary->count : 0), format) + u' ' +
           translator.tr(QStringLiteral("expenses.entries"));
}

// Deletes one expense for the confirmation dialog and tells how it went, while the screen lives.
QCoro::Task<void> deleteAndTell(QPointer<QWidget> screen, ExpensesProvider *provider, QString id,
                                const Translator *translator)
{
    const bool deleted = co_await provider->deleteExpense(id);
    // The provider is a child of the screen and dies with it, so lastError() may be read only
    // behind this check.
    if (!screen)
        co_return;
    if (deleted)
        AppToast::success(screen, translator->tr(QStringLiteral("expenses.deleted")));
    else
        AppToast::error(screen, provider->lastError().value_or(
                                    translator->tr(QStringLiteral("expenses.error"))));
}

} // namespace

// The provider starts its first loads in its own constructor, before its signals are connected
// here; the build() at the end draws whatever state it has by then. The row cursor and the filter
// bar are given functions instead of values, so they read the provider's rows and filters as they
// stand at each call.
ExpensesScreen::ExpensesScreen(AppContext &app, Router &router, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(new ExpensesProvider(app, expenseTimeZone(app), this))
    , _cursor(new RowCursor([this] { return int(_provider->expenses().size()); },
                            [this](int row) { openRow(row); }, this))
    , _filterBar(new DateRangeFilterBar(
          *app.translator, *app.clock,
          {.name = QStringLiteral("expenses"),
           .toggleIcon =
               [this] {
                   return IconView::toIcon(AppIcons::list, 16,
                                           palette().color(QPalette::ButtonText));
               },
           .customRange =
               [this] { return isoDateRange(_provider->customFrom(), _provider->customTo()); },
           .applyCustomRange =
               [this](const DateRange &days) {
                   _provider->applyCustomRange(days.start.toString(Qt::ISODate),
                                               days.end.toString(Qt::ISODate));
               },
           .hasActiveFilters = [this] { return _provider->hasActiveFilters(); },
           .clear = [this] { _provider->clearFilters(); }},
          this))
{
    setObjectName(QStringLiteral("expensesScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Connected before render(), because Qt calls slots in the order of their connection: the
    // cursor is reset before the new rows are drawn, so a row number from the old page does not
    // mark a card of the new one.
    connect(_provider, &ExpensesProvider::changed, _cursor, &RowCursor::resetActiveRow);
    connect(_provider, &ExpensesProvider::changed, this, &ExpensesScreen::render);
    // A move of the cursor redraws the list alone. While the rows are the same, renderCards()
    // keeps the cards and only moves the mark, so the card to reveal exists by the time it is
    // scrolled to.
    connect(_cursor, &RowCursor::activeRowChanged, this, [this] {
        renderList();
        revealActiveRow(_cards, _cursor->activeRow());
    });
    connect(_filterBar, &DateRangeFilterBar::openChanged, this, &ExpensesScreen::renderFilters);
    // The search field starts again empty; the button that asked goes with the old page.
    connect(_filterBar, &DateRangeFilterBar::cleared, this, &ExpensesScreen::build,
            Qt::QueuedConnection);
    // Within one width class the layout stays as it is, so a resize does not throw away the page
    // and the focus in it.
    new WindowSize(this, [this](QSize size) {
        if (widthClassOf(size.width()) != _widthClass)
            build();
    });
    bindWithRowKeys(_cursor,
                    {{PageActionKind::newItem, [this] { openForm(std::nullopt); }},
                     {PageActionKind::refresh,
                      [this] {
                          refreshFromServer(_app.api->cache(),
                                            [this] { return _provider->refresh(); });
                      }}},
                    this);
    followStoreSwitchesFromFirstStore(this, app.appState, [this] {
        // The reset comes before the rebuild, because build() fills the new search field from the
        // provider, whose search must be empty by then.
        _filterBar->close();
        _provider->resetForStoreSwitch();
        // The pending list and the search field belong to the store that was left.
        build();
    });
    if (app.syncEngine) {
        // A queued expense reached the backend: bring it into the list, once a drain's batches
        // settle.
        auto *synced = new CoalescedReload([this] { return _provider->refresh(); }, this);
        connect(app.syncEngine, &SyncEngine::syncedCountChanged, synced, &CoalescedReload::request);
        connect(app.syncEngine, &SyncEngine::recordedCountChanged, this, &ExpensesScreen::render);
    }
    build();
}

// The widgets hold their translated texts as plain strings, so a new language needs a new page.
// The call is queued because build() deletes widgets that this same event may still be on its way
// to.
void ExpensesScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &ExpensesScreen::build, Qt::QueuedConnection);
}

// Throws the page away and makes it anew. The pointers into the old page dangle from the delete
// until they are set again below, so nothing in between may return to the event loop or call
// render(). What has to survive lives outside the page: the filters in the provider, and the
// filter bar as a child of the screen.
void ExpensesScreen::build()
{
    const Translator &translator = *_app.translator;
    const int width = window() ? window()->width() : this->width();
    _widthClass = widthClassOf(width);
    const bool wide = _widthClass >= 2;
    _filterBar->setWide(wide);
    delete _content;

    const auto [scroll, page, column] = makeCentredPage(wide);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->setObjectName(QStringLiteral("expensesPage"));

    auto *actions = new QWidget;
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    auto *categories = new QPushButton(
        IconView::toIcon(AppIcons::settings, 18, palette().color(QPalette::ButtonText)),
        translator.tr(_widthClass >= 1 ? QStringLiteral("expenses.manageCategories")
                                       : QStringLiteral("expenses.categoriesShort")));
    categories->setObjectName(QStringLiteral("expensesCategories"));
    categories->setProperty("variant", QStringLiteral("outlined"));
    connect(categories, &QPushButton::clicked, this, [this] { openManager(); });
    auto *add = new QPushButton(IconView::toIcon(AppIcons::add, 18, Qt::white),
                                translator.tr(QStringLiteral("expenses.add")));
    add->setObjectName(QStringLiteral("expensesAdd"));
    connect(add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    actionRow->addWidget(categories);
    actionRow->addWidget(add);
    PageHeader::Options headerOptions;
    headerOptions.title = translator.tr(QStringLiteral("nav.expenses"));
    headerOptions.subtitle = translator.tr(QStringLiteral("expenses.desc"));
    headerOptions.actions = actions;
    column->addWidget(new PageHeader(translator, _app.api->cache(), std::move(headerOptions)));

    _stats = new QWidget;
    column->addWidget(_stats);

    // The filter row: the presets, then the search with its companions.
    auto *filters = new QWidget;
    // The casts are needed because the two layout classes are different pointer types, which the
    // conditional cannot join by itself.
    auto *filterLayout = wide ? static_cast<QBoxLayout *>(new QHBoxLayout(filters))
                              : static_cast<QBoxLayout *>(new QVBoxLayout(filters));
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->setSpacing(8);
    _presets = new QWidget;
    // The presets sit in a scroll area without bars, so a row that is wider than the window
    // overflows there and does not widen the whole page.
    auto *presetScroll = new QScrollArea;
    presetScroll->setObjectName(QStringLiteral("expensesPresets"));
    presetScroll->setFrameShape(QFrame::NoFrame);
    presetScroll->setWidgetResizable(true);
    presetScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    presetScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    presetScroll->setWidget(_presets);
    presetScroll->setFixedHeight(44);
    new QHBoxLayout(_presets);
    _presets->layout()->setContentsMargins(0, 0, 0, 0);
    filterLayout->addWidget(presetScroll, 0);
    // Narrow windows give the custom range a line of its own under the presets.
    _rangeSlot = nullptr;
    if (!wide) {
        _rangeSlot = new QWidget;
        _rangeSlot->setObjectName(QStringLiteral("expensesRangeSlot"));
        new QHBoxLayout(_rangeSlot);
        _rangeSlot->layout()->setContentsMargins(0, 0, 0, 0);
        filterLayout->addWidget(_rangeSlot);
    }
    // Starts with the provider's search, so a rebuild for a new width or language keeps it.
    // Changes are held back by 300 ms, since each new text that reaches setSearch() starts a load.
    _search = new SearchField(translator,
                              {.initialValue = _provider->search(),
                               .hint = translator.tr(QStringLiteral("expenses.searchPlaceholder")),
                               .debounce = std::chrono::milliseconds(300),
                               .height = 44});
    _search->setObjectName(QStringLiteral("expensesSearch"));
    connect(_search, &SearchField::changed, _provider, &ExpensesProvider::setSearch);
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    if (wide)
        _search->setMaximumWidth(kSearchMaxWidth);
    searchRow->addWidget(_search, 1);
    _filterExtras = new QWidget;
    new QHBoxLayout(_filterExtras);
    _filterExtras->layout()->setContentsMargins(0, 0, 0, 0);
    searchRow->addWidget(_filterExtras);
    if (_widthClass >= 3) {
        auto *refresh = new RefreshIconButton(
            translator, _app.api->cache(), [this] { return _provider->refresh(); }, 44, 12);
        refresh->setObjectName(QStringLiteral("expensesRefresh"));
        searchRow->addWidget(refresh);
    }
    filterLayout->addLayout(searchRow, 1);
    column->addWidget(filters);

    _filterPanel = new QFrame;
    _filterPanel->setObjectName(QStringLiteral("expensesFilterPanel"));
    _filterPanel->setProperty("card", true);
    new QVBoxLayout(_filterPanel);
    column->addWidget(_filterPanel);

    auto *notice = PendingSyncNotice::following(_app);
    notice->setObjectName(QStringLiteral("expensesPendingNotice"));
    column->addWidget(notice);

    auto *rangeLine = new QWidget;
    auto *rangeRow = new QHBoxLayout(rangeLine);
    rangeRow->setContentsMargins(0, 0, 0, 0);
    _rangeCount = new QLabel;
    _rangeCount->setObjectName(QStringLiteral("expensesRangeCount"));
    _rangeCount->setProperty("muted", true);
    _rangeTotal = new QLabel;
    _rangeTotal->setObjectName(QStringLiteral("expensesRangeTotal"));
    _rangeTotal->setProperty("tone", QStringLiteral("error"));
    rangeRow->addWidget(_rangeCount, 1);
    rangeRow->addWidget(_rangeTotal);
    column->addWidget(rangeLine);

    column->addWidget(buildPendingList());
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("expensesList"));
    _list = new QVBoxLayout(list);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(8);
    _standIn = nullptr;
    _standInShown.clear();
    _cards.clear();
    _cardsShape.clear();
    column->addWidget(list);
    _pager = new PaginationBar(translator);
    _pager->setObjectName(QStringLiteral("expensesPager"));
    connect(_pager, &PaginationBar::pageChangeRequested, _provider, &ExpensesProvider::setPage);
    column->addWidget(_pager, 0, Qt::AlignHCenter);
    column->addStretch();

    _content = pullToRefreshWhenNarrow(
        _app.api->cache(), [this]() -> QCoro::Task<void> { return _provider->refresh(); }, scroll);
    layout()->addWidget(_content);
    // This has to be the last step, as the render methods reach into the widgets made above.
    render();
}

// The row function holds pointers and reads the provider's categories at each call, so a row drawn
// after the categories arrive can use them. The store is fixed when the list is made, which is why
// a store switch needs a new one.
QWidget *ExpensesScreen::buildPendingList()
{
    ExpensesProvider *provider = _provider;
    const Translator *translator = _app.translator;
    const FormatContext *format = _app.format;
    auto item = [provider, translator, format](const OutboxData &row) {
        // The card is drawn from the JSON text kept with the outbox row, while the amount and the
        // status come from the row's own fields.
        const JsonObject payload = parseJson(row.payloadJson.toUtf8()).toMap();
        return pendingExpenseCard(payload, row.totalAmount, row.status, provider->categories(),
                                  *translator, *format);
    };
    auto *rows =
        new PendingRows(QStringLiteral("expense"), _app.database, _app.auth->activeStoreId());
    _pending = new PendingRecordList(item, nullptr, rows);
    _pending->setObjectName(QStringLiteral("expensesPending"));
    return _pending;
}

void ExpensesScreen::render()
{
    renderStats();
    renderFilters();
    renderRangeLine();
    renderList();
}

// Makes the three cards anew on each render. From width class 1 they stand side by side; below
// that today and week share a line and month goes under them. A missing summary is drawn as zero.
void ExpensesScreen::renderStats()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    clearChildren(_stats);
    // A widget refuses a new layout while it still has one, so the old one has to go before either
    // branch below sets its own.
    delete _stats->layout();
    const auto card = [&](const char *name, const char *label, StatTone tone,
                          const std::optional<ExpenseSummary> &summary) {
        StatCard::Options options;
        options.icon = AppIcons::moneyOff;
        options.tone = tone;
        options.label = translator.tr(QString::fromLatin1(label));
        options.value = formatTotal(summary ? summary->total : 0, format);
        options.hint = summaryLine(summary, translator, format);
        auto *stat = new StatCard(std::move(options));
        stat->setObjectName(QString::fromLatin1(name));
        return stat;
    };
    QWidget *today =
        card("expensesToday", "expenses.summaryToday", StatTone::rose, _provider->todaySummary());
    QWidget *week =
        card("expensesWeek", "expenses.summaryWeek", StatTone::amber, _provider->weekSummary());
    QWidget *month =
        card("expensesMonth", "expenses.summaryMonth", StatTone::violet, _provider->monthSummary());
    if (_widthClass >= 1) {
        auto *row = new QHBoxLayout(_stats);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(today, 1);
        row->addWidget(week, 1);
        row->addWidget(month, 1);
        return;
    }
    auto *grid = new QVBoxLayout(_stats);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    auto *pair = new QHBoxLayout;
    pair->setSpacing(12);
    pair->addWidget(today, 1);
    pair->addWidget(week, 1);
    grid->addLayout(pair);
    grid->addWidget(month);
}

// Redraws the preset buttons, the controls beside the search and, when open, the panel. The search
// field is left alone, so a load that ends while the user types does not disturb the text or the
// focus.
void ExpensesScreen::renderFilters()
{
    const Translator &translator = *_app.translator;
    clearRow(_presets->layout());
    for (const QString &preset : ExpensesProvider::presets()) {
        QPushButton *button =
            filterPill(translator.tr(QStringLiteral("expenses.preset.") + preset),
                       QStringLiteral("expensesPreset_") + preset, _provider->preset() == preset);
        connect(button, &QPushButton::clicked, this, [this, preset] { tapPreset(preset); });
        _presets->layout()->addWidget(button);
    }
    static_cast<QHBoxLayout *>(_presets->layout())->addStretch();

    const bool custom = _provider->preset() == u"custom";
    // Makes a new button at each call, because a narrow window with the panel open shows the field
    // twice, in the range slot and in the panel, and a widget can have only one parent.
    const auto rangeField = [&] {
        auto *field = new QPushButton(
            IconView::toIcon(AppIcons::schedule, 16, palette().color(QPalette::ButtonText)),
            customPeriodText(isoDateRange(_provider->customFrom(), _provider->customTo()),
                             translator));
        field->setObjectName(QStringLiteral("expensesCustomRange"));
        field->setProperty("variant", QStringLiteral("outlined"));
        connect(field, &QPushButton::clicked, this, &ExpensesScreen::pickCustomDays);
        return field;
    };
    _filterBar->renderControls(_filterExtras);
    if (_widthClass < 2) {
        auto *button =
            new FilterSheetButton(IconView::toIcon(AppIcons::list, 20, QColor(AppColors::slate600)),
                                  QColor(AppColors::primary));
        button->setObjectName(QStringLiteral("expensesFilterButton"));
        // Only the category marks the button: the preset and the search can be seen on the page
        // itself.
        button->setMarked(_provider->categoryFilter() != u"ALL");
        connect(button, &QPushButton::clicked, this, [this] { openFilterSheet(); });
        _filterExtras->layout()->addWidget(button);
    }
    // The slot exists only below width class 2. It is emptied on each render and hidden unless the
    // preset is custom, so it takes no room under the other presets.
    if (_rangeSlot) {
        clearRow(_rangeSlot->layout());
        _rangeSlot->setVisible(custom);
        if (custom)
            _rangeSlot->layout()->addWidget(rangeField());
    }

    // The category chips and the range field are added only when the filter bar reports a panel to
    // fill.
    if (!_filterBar->renderPanel(_filterPanel))
        return;
    auto *panel = static_cast<QVBoxLayout *>(_filterPanel->layout());
    auto *caption = new QLabel(translator.tr(QStringLiteral("expenses.category")));
    caption->setProperty("muted", true);
    panel->addWidget(caption);
    panel->addWidget(categoryFilterChips(*_provider, translator));
    if (custom) {
        auto *rangeCaption =
            new QLabel(translator.tr(QStringLiteral("expenses.from")) + QStringLiteral(" – ") +
                       translator.tr(QStringLiteral("expenses.to")));
        rangeCaption->setProperty("muted", true);
        panel->addWidget(rangeCaption);
        panel->addWidget(rangeField(), 0, Qt::AlignLeading);
    }
}

void ExpensesScreen::renderRangeLine()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const std::optional<ExpenseSummary> &range = _provider->rangeSummary();
    _rangeCount->setText((formatNumber(double(_provider->total()), format) + u' ' +
                          translator.tr(QStringLiteral("expenses.entries")))
                             .toUpper());
    // The range summary gives the sum once it is there; until then the filtered total that came
    // with the page stands in for it.
    _rangeTotal->setText(translator.tr(QStringLiteral("expenses.rangeTotal")).toUpper() +
                         QStringLiteral(": ") +
                         formatTotal(range ? range->total : _provider->filteredTotal(), format));
}

void ExpensesScreen::renderList()
{
    const ExpensesProvider &state = *_provider;
    // A reload after an answer is no first load: the cards then stay in place, dimmed, and the
    // loading view is not shown.
    const bool firstLoad = state.loading() && !state.loaded();
    _pager->setVisible(!firstLoad && !state.expenses().isEmpty() && state.totalPages() > 1);
    // The pager gets its numbers even while hidden, so they are right as soon as a second page
    // makes it visible.
    _pager->setPages(state.page(), state.totalPages());
    _pager->setBusy(state.loading());
    // What stands in the cards' place, drawn again only when it changes.
    QString standIn;
    // The first match wins. Without rows, pending expenses come before a failure: with two of them
    // waiting and the list failing to load, the page shows those two and no error view. The
    // failure's text is part of its key, so a different message is drawn anew.
    if (firstLoad)
        standIn = QStringLiteral("loading");
    else if (state.expenses().isEmpty() && !_pending->shownIds().isEmpty())
        standIn = QStringLiteral("pending"); // the outbox's expenses are the list
    else if (state.expenses().isEmpty() && state.error())
        standIn = QStringLiteral("failed:") + *state.error();
    else if (state.expenses().isEmpty())
        standIn = QStringLiteral("empty");
    showStandIn(standIn);
    if (!standIn.isEmpty()) {
        // The shape has to go with the cards. If the same page came back later, renderCards()
        // would find its old shape unchanged and make no cards for it.
        qDeleteAll(_cards);
        _cards.clear();
        _cardsShape.clear();
        return;
    }
    renderCards();
}

void ExpensesScreen::showStandIn(const QString &shown)
{
    if (shown == _standInShown)
        return;
    _standInShown = shown;
    delete _standIn;
    _standIn = nullptr;
    const Translator &translator = *_app.translator;
    if (shown == u"loading") {
        _standIn = makeLoadStateWidget(translator, {.loading = true});
    } else if (shown.startsWith(u"failed:")) {
        _standIn = makeLoadStateWidget(translator, {.failed = true,
                                                    .errorText = _provider->error(),
                                                    .onRetry = [this] { _provider->fetch(); }});
    } else if (shown == u"empty") {
        _standIn = buildEmptyView();
    }
    if (_standIn)
        _list->addWidget(_standIn);
}

// Keeps the cards it can. A new shape makes all of them again; under the same shape only cards
// whose expense looks different are replaced. With EUR, deletion allowed and the expenses a and b,
// the shape is EUR, delete, a, b. A new amount on b leaves it equal, so b gets a new card and a
// keeps its own.
void ExpensesScreen::renderCards()
{
    const ExpensesProvider &state = *_provider;
    const bool mayDelete = mayManageExpenses(_app);
    // The page's expenses in order, what their amounts are written in and whether they offer
    // their deletion.
    QStringList shape{_app.format->currency, mayDelete ? QStringLiteral("delete") : QString()};
    for (const Expense &expense : state.expenses())
        shape.append(expense.id);
    if (shape != _cardsShape) {
        _cardsShape = shape;
        qDeleteAll(_cards);
        _cards.clear();
        for (int row = 0; row < state.expenses().size(); ++row) {
            _cards.append(newCard(row, mayDelete));
            _list->addWidget(_cards.last());
        }
    }
    const std::optional<int> active = _cursor->activeRow();
    // By now the cards match the shape, which has the same ids in the same order as the provider's
    // rows, so one row number fits both lists and cannot run past the end of either.
    for (int row = 0; row < _cards.size(); ++row) {
        if (!_cards.at(row)->shows(state.expenses().at(row))) {
            ExpenseCard *drawn = _cards.at(row);
            _cards[row] = newCard(row, mayDelete);
            // replaceWidget() hands back the old layout item, which the caller owns. Deleting the
            // item does not delete the card, so that follows on its own.
            delete _list->replaceWidget(drawn, _cards.at(row));
            delete drawn;
        }
        // With no active row the optional equals no number, so each card is drawn unmarked.
        _cards.at(row)->setActive(active == row);
    }
    // A reload dims the page it is about to replace.
    QWidget *list = _list->parentWidget();
    // The list takes ownership of the effect, which is made on the first drawing after a build and
    // then reused. The cast holds because no other kind of effect is set on this widget here.
    auto *dim = static_cast<QGraphicsOpacityEffect *>(list->graphicsEffect());
    if (!dim) {
        dim = new QGraphicsOpacityEffect;
        list->setGraphicsEffect(dim);
    }
    dim->setOpacity(state.loading() ? 0.6 : 1.0);
}

// Opening goes by the row number and reads the expense at the moment of the click. Removing holds
// a copy, since the list may be reloaded while the confirmation is open. Without the right to
// delete, remove stays null.
ExpenseCard *ExpensesScreen::newCard(int row, bool mayDelete)
{
    const Expense &expense = _provider->expenses().at(row);
    ExpenseCard::Actions actions{.open = [this, row] { openRow(row); }, .remove = nullptr};
    if (mayDelete)
        actions.remove = [this, expense] { removeExpense(expense); };
    return new ExpenseCard(expense, *_app.translator, *_app.format, std::move(actions));
}

QWidget *ExpensesScreen::buildEmptyView()
{
    const Translator &translator = *_app.translator;
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("expensesEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(16, 32, 16, 32);
    column->setAlignment(Qt::AlignHCenter);
    column->addWidget(new IconView(AppIcons::moneyOff, 40, palette().color(QPalette::Mid)), 0,
                      Qt::AlignHCenter);
    auto *title = new QLabel(translator.tr(QStringLiteral("expenses.empty")));
    title->setProperty("textStyle", QStringLiteral("titleSmall"));
    auto *text = new QLabel(translator.tr(QStringLiteral("expenses.emptyDesc")));
    text->setProperty("muted", true);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addWidget(text);
    return empty;
}

void ExpensesScreen::openRow(int row)
{
    // The number comes from the cursor or from a card drawn earlier, so it is checked against the
    // rows held now.
    if (row < 0 || row >= _provider->expenses().size())
        return;
    openForm(_provider->expenses().at(row));
}

// The custom button does not set the preset itself: that is left to the filter bar, which was
// given applyCustomRange() for the chosen days. The preset is taken by value, so the coroutine has
// its own copy even when a redraw deletes the button that was clicked.
QCoro::Task<> ExpensesScreen::tapPreset(QString preset)
{
    if (preset == u"custom")
        co_await _filterBar->chooseCustomRange();
    else
        _provider->setPreset(preset);
}

// The range field is drawn only while the preset is custom, so setting the days is enough here. A
// picker closed without a range changes nothing, and so does one that outlives the screen.
QCoro::Task<> ExpensesScreen::pickCustomDays()
{
    QPointer self(this);
    const std::optional<DateRange> picked = co_await _filterBar->pickRange();
    if (self && picked) {
        _provider->setCustomRange(picked->start.toString(Qt::ISODate),
                                  picked->end.toString(Qt::ISODate));
    }
}

// The sheet's content gets the provider itself, so its changes reach the page through changed()
// and the sheet's own result is not used. After the wait self is tested before provider is read,
// because the provider dies with the screen.
QCoro::Task<> ExpensesScreen::openFilterSheet()
{
    ExpensesProvider *provider = _provider;
    const Translator *translator = _app.translator;
    const QString title = translator->tr(QStringLiteral("sales.filters"));
    FilterSheetBuilder builder = [provider, translator](ModalSheet &sheet) {
        auto *content = new ExpensesFilterContent(*provider, *translator);
        // Closes the sheet with no result after a reset; the sheet is the context of the
        // connection, so the lambda cannot run once the sheet is gone.
        QObject::connect(content, &ExpensesFilterContent::resetDone, &sheet,
                         [&sheet] { sheet.closeWith({}); });
        return content;
    };
    QPointer self(this);
    co_await showAppFilterSheet<bool>(*translator, this, title, std::move(builder));
    // A reset in the sheet emptied the search too: the field starts again with it.
    if (self && _search->text() != provider->search())
        build();
}

// No expense means a new one. An existing one is taken by value, because the list it came from may
// be reloaded while the form is open. The category manager opens only after the form has given its
// outcome, so the form does not have to open it itself.
QCoro::Task<> ExpensesScreen::openForm(std::optional<Expense> editing)
{
    QPointer self(this);
    const ExpenseFormOutcome outcome =
        co_await showExpenseFormSheet(this, _app, editing, *_provider);
    if (self && outcome == ExpenseFormOutcome::manage)
        co_await openManager();
}

// Nothing is redrawn here: the provider's category writes reload by themselves, and changed()
// brings the result to the page.
QCoro::Task<> ExpensesScreen::openManager()
{
    co_await showManageCategoriesDialog(this, _app, *_provider);
}

// Asks first and deletes only from the dialog's confirm callback. The callback gets the id as a
// copy and the screen as a QPointer, so it does not depend on the card, which a reload may have
// deleted by then.
QCoro::Task<> ExpensesScreen::removeExpense(Expense expense)
{
    QPointer<QWidget> self(this);
    const Translator *translator = _app.translator;
    ExpensesProvider *provider = _provider;
    const QString id = expense.id;
    ConfirmationOptions options{
        .title = translator->tr(QStringLiteral("expenses.deleteTitle")),
        .message = translator->tr(QStringLiteral("expenses.deleteDesc")),
        .confirmText = translator->tr(QStringLiteral("common.delete")),
        .onConfirm = [self, provider, id, translator]() -> QCoro::Task<void> {
            // This lambda is no coroutine itself: it returns the task of a free function, which
            // copies its arguments into its own frame. A coroutine lambda would read its captures
            // from the lambda object, which may be gone after the first wait.
            return deleteAndTell(self, provider, id, translator);
        },
        .variant = ConfirmationVariant::destructive};
    co_await showConfirmationDialog(this, std::move(options));
}

} // namespace corvanta
