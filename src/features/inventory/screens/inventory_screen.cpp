/*
 * Builds the inventory page and keeps it in step with InventoryProvider. User input goes to the
 * provider's setters, the provider answers with changed(), and render() redraws everything from
 * its state. One table model feeds both a table and a grid of cards, and a stack shows one of five
 * states: loading, error, empty, table or grid. arrange() adapts the layout to the window width
 * and ends in render(), because the width also decides between table and grid. The widgets must
 * all exist before the first arrange(), as render() touches nearly every one of them.
 */
#include "features/inventory/screens/inventory_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/network/api_client.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/router/route_location.h"
#include "core/router/router.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/active_row_frame.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/filter_select.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/query_error_state.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "core/widgets/row_cursor.h"
#include "core/widgets/search_field.h"
#include "core/widgets/stock_adjust_dialog.h"
#include "core/widgets/window_size.h"
#include "features/inventory/providers/inventory_provider.h"
#include "features/inventory/widgets/inventory_card_delegate.h"
#include "features/inventory/widgets/inventory_cell_delegate.h"
#include "features/inventory/widgets/inventory_filter_tab.h"
#include "features/inventory/widgets/inventory_kpi_strip.h"
#include "features/inventory/widgets/inventory_table_model.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace corvanta {

namespace {

// The order counts: buildControls() pairs these by index with its icons and colours, and render()
// with its counts and labels. A new tab needs an entry in each of them, and a higher limit in the
// loop of buildControls().
const char *const kTabs[] = {"all", "low", "out"};
const char *const kSorts[][2] = {{"status", "inventory.sortStatus"},
                                 {"stock", "inventory.sortStock"},
                                 {"name", "inventory.sortName"},
                                 {"value", "inventory.sortValue"}};
// A grid cell: the card's width plus the gap between cards.
constexpr int kCellWidth = 276;
// Part of kCellWidth already: 260 for the card and 16 for the gap make 276.
constexpr int kCardGap = 16;
constexpr int kMaxColumns = 6;

// Takes the QPointer by value, so the coroutine keeps its own copy. A refresh asked for after the
// provider is gone ends at once instead of calling into a deleted object.
QCoro::Task<void> fetchIfOpen(QPointer<InventoryProvider> provider)
{
    if (provider)
        co_await provider->fetch();
}

// Resizes the grid's cells whenever its viewport changes width.
class GridFitter : public QObject
{
public:
    GridFitter(QObject *parent, std::function<void()> fit)
        : QObject(parent)
        , _fit(std::move(fit))
    {}

protected:
    // Only listens: it returns the base class's answer, so the viewport still handles the resize
    // itself. The widget already has its new size when the event arrives, so _fit can read the
    // width.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            _fit();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> _fit;
};

} // namespace

// A filter other than "low" or "out" becomes "all", so that exactly one tab matches it in
// render(). The cursor's callbacks read the model when they run, so row numbers refer to the rows
// on show at that moment.
InventoryScreen::InventoryScreen(AppContext &app, Router &router, QString filter, QString search,
                                 QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(new InventoryProvider(
          app.cachedProducts, *app.translator,
          filter == QLatin1String("low") || filter == QLatin1String("out") ? filter
                                                                           : QStringLiteral("all"),
          search, this))
    , _model(new InventoryTableModel(*app.translator, *app.format, this))
    , _cursor(new RowCursor([this] { return _model->rowCount(); },
                            [this](int row) { openAdjust(_model->productAt(row)); }, this))
{
    setObjectName(QStringLiteral("inventoryScreen"));
    setProperty("surface", QStringLiteral("page"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    const Translator &translator = *app.translator;
    QPointer provider(_provider);
    // The page scrolls as a whole, also when it is short, so that it can be pulled.
    const CentredPage frame = makeCentredPage(true);
    _column = frame.column;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pullToRefreshWhenNarrow(
        app.api->cache(), [provider] { return fetchIfOpen(provider); }, frame.scroll));
    PageHeader::Options header;
    header.title = translator.tr(QStringLiteral("inventory.title"));
    _description = new QLabel;
    _description->setObjectName(QStringLiteral("inventoryDescription"));
    // Translations and counts only: no outside text reaches this label.
    _description->setTextFormat(Qt::RichText);
    _description->setProperty("muted", true);
    header.description = _description;
    header.onRefresh = [provider] { return fetchIfOpen(provider); };
    _column->addWidget(new PageHeader(translator, app.api->cache(), std::move(header)));
    _kpis = new InventoryKpiStrip(translator);
    _column->addWidget(_kpis);
    _column->addWidget(buildControls());
    _hint = new QLabel;
    _hint->setObjectName(QStringLiteral("inventoryHint"));
    // The hint quotes the search text, so it must stay plain: a typed "<b>" appears as typed
    // instead of being read as markup.
    _hint->setTextFormat(Qt::PlainText);
    _hint->setProperty("muted", true);
    _column->addWidget(_hint);

    // Must exist before buildGrid() runs, since fitGrid() asks the stack which page is on show.
    _body = new QStackedWidget;
    _loading =
        new PageLoader(translator, {.label = translator.tr(QStringLiteral("inventory.loading"))});
    // Only a holder with an empty layout; render() puts a new error view into it, since the
    // message can differ each time.
    _errorSlot = new QWidget;
    new QVBoxLayout(_errorSlot);
    _empty = buildEmptyState();
    // The list is always a table: narrow windows get the grid instead. Status, margin and
    // actions keep their widths; the other columns share the rest.
    const auto fixed = [](int content, bool rowEnd = false) {
        return InventoryCellDelegate::columnFor(content, rowEnd);
    };
    _list = new ResponsiveTableOrCards(
        _model,
        {.columns = {{translator.tr(QStringLiteral("inventory.colProduct")), 24, false},
                     {translator.tr(QStringLiteral("inventory.colStatus")), 0, false, fixed(130)},
                     {translator.tr(QStringLiteral("inventory.stockSection")), 10, false},
                     {translator.tr(QStringLiteral("inventory.colCostSell")), 10, false},
                     {translator.tr(QStringLiteral("inventory.colMargin")), 0, true, fixed(90)},
                     {translator.tr(QStringLiteral("common.actions")), 0, true, fixed(120, true)}},
         .breakpoint = 0,
         .boxRadius = 14,
         .hoverTint = true});
    _list->setObjectName(QStringLiteral("inventoryList"));
    // One delegate serves the six columns. It is a child of the list and so is deleted with it.
    auto *cells = new InventoryCellDelegate(*_model, translator, _list);
    for (const InventoryTableModel::Column column :
         {InventoryTableModel::product, InventoryTableModel::status, InventoryTableModel::stock,
          InventoryTableModel::prices, InventoryTableModel::margin, InventoryTableModel::actions})
        _list->setColumnDelegate(column, cells);
    _list->setRowCursor(_cursor);
    _grid = buildGrid();
    // Both views show the same model, so a clicked row number leads to the same product in either.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(_list->tableView()),
                                    static_cast<QAbstractItemView *>(_grid)})
        connect(view, &QAbstractItemView::clicked, this,
                [this](const QModelIndex &index) { openAdjust(_model->productAt(index.row())); });
    for (QWidget *state : {_loading, _errorSlot, static_cast<QWidget *>(_list),
                           static_cast<QWidget *>(_grid), _empty})
        _body->addWidget(state);
    _column->addWidget(_body, 1);
    _pagination = new PaginationBar(translator);
    connect(_pagination, &PaginationBar::pageChangeRequested, _provider,
            &InventoryProvider::setPage);
    _column->addWidget(_pagination);

    // Read again from the cursor whenever the active row changes, so that the keyboard actions fit
    // the new row.
    auto bindings = [this] {
        const RowActions rows = _cursor->rowActions();
        return PageActionMap{{PageActionKind::rowDown, rows.rowDown},
                             {PageActionKind::rowUp, rows.rowUp},
                             {PageActionKind::rowOpen, rows.rowOpen}};
    };
    _actions = new PageActionBinding(bindings(), this);
    // Table and grid are both told, so the mark is in the right place when the user switches
    // between them.
    connect(_cursor, &RowCursor::activeRowChanged, this, [this, bindings] {
        _list->setActiveIndex(_cursor->activeRow());
        _gridFrame->setActiveRow(_cursor->activeRow());
        _actions->setActions(bindings());
    });
    // After a load or a new sort order the same row number may stand for another product. The
    // active row is therefore dropped before the new rows are drawn, or "open" could reach the
    // wrong one.
    connect(_provider, &InventoryProvider::changed, this, [this] {
        _cursor->resetActiveRow();
        render();
    });
    followStoreSwitches(this, app.appState, [this] { checkStore(); });
    auto *window = new WindowSize(this, [this](QSize size) { arrange(size.width()); });
    // The provider began loading in its own constructor, before changed() was connected here.
    // arrange() ends in render(), which picks up whatever state it has reached by now.
    arrange(window->width());
    render();
}

// Holds nothing that depends on the search or the filter, so it is built once and render() only
// has to bring it to the front.
QWidget *InventoryScreen::buildEmptyState()
{
    const Translator &translator = *_app.translator;
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("inventoryEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(16, 48, 16, 48);
    column->setSpacing(8);
    auto *tile = new IconView(AppIcons::inventory2, 28, QColor(AppColors::muted));
    tile->setObjectName(QStringLiteral("inventoryEmptyIcon"));
    tile->setBadge({QColor(AppColors::secondary), 64, 18});
    column->addWidget(tile, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto *title = new QLabel(translator.tr(QStringLiteral("inventory.emptyTitle")));
    title->setObjectName(QStringLiteral("inventoryEmptyTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto *description = new QLabel(translator.tr(QStringLiteral("inventory.emptyDesc")));
    description->setObjectName(QStringLiteral("inventoryEmptyDesc"));
    description->setTextFormat(Qt::PlainText);
    description->setProperty("muted", true);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignCenter);
    column->addWidget(description);
    // Takes up the spare height, so the icon and texts stay together at the top.
    column->addStretch(1);
    return empty;
}

// Sets up a list view as a wrapping grid of cards. Its cell size and height are left to fitGrid(),
// and its rows come from the model it shares with the table.
QListView *InventoryScreen::buildGrid()
{
    auto *grid = new QListView;
    grid->setObjectName(QStringLiteral("inventoryGrid"));
    grid->setModel(_model);
    grid->setViewMode(QListView::IconMode);
    grid->setFlow(QListView::LeftToRight);
    grid->setWrapping(true);
    grid->setResizeMode(QListView::Adjust);
    // Icon mode lets items be dragged about by default; static movement keeps the cards in the
    // model's order.
    grid->setMovement(QListView::Static);
    grid->setUniformItemSizes(true);
    // The active card is marked by _gridFrame, so the view's own selection stays off.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setMouseTracking(true);
    // With mouse tracking, this lets the card under the pointer be repainted as the pointer moves,
    // without a button held down.
    grid->viewport()->setAttribute(Qt::WA_Hover);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid is made as tall as its cards and the page around it scrolls, so it needs no scroll
    // bars of its own.
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _cardDelegate = new InventoryCardDelegate(*_model, *_app.translator, grid);
    grid->setItemDelegate(_cardDelegate);
    // Owned by the grid. fitGrid() uses _grid, which the constructor sets from this method's
    // return value, so the viewport must not be resized before then.
    grid->viewport()->installEventFilter(new GridFitter(grid, [this] { fitGrid(); }));
    _gridFrame = new ActiveRowFrame(grid, 14);
    return grid;
}

void InventoryScreen::fitGrid()
{
    // Cards of at least 260 wide, one to six in a row, sharing the row's width.
    const int width = _grid->viewport()->width();
    // The gap is added to the width because the last card in a row needs none after it. A width of
    // 1000 gives 1016 / 276 = 3 columns and cells 333 wide; 536 gives exactly 2, and 535 only 1. A
    // width of 100 would give 0 and is raised to 1, while 2500 would give 9 and is held at 6.
    const int columns = std::clamp((width + kCardGap) / kCellWidth, 1, kMaxColumns);
    const QSize cell(std::max(1, width / columns), InventoryCardDelegate::kCardHeight + kCardGap);
    // Setting the height below can resize the viewport and lead back here through the GridFitter.
    // With an unchanged width the cell is the same, so the costly layout is not repeated.
    if (_grid->gridSize() != cell) {
        _grid->setGridSize(cell);
        _cardDelegate->setCellSize(cell);
        _grid->doItemsLayout();
    }
    // The page scrolls, not the grid: it is as tall as its rows of cards.
    const int rows = (_model->rowCount() + columns - 1) / columns;
    // A stack takes its size from the largest of its pages, hidden ones included. A fixed height
    // on a hidden grid would stretch the page under the table or the empty state.
    if (_body->currentWidget() == _grid)
        _grid->setFixedHeight(rows * cell.height());
}

// Builds the tabs, search, sort and view buttons without their changing parts: labels, counts and
// checked marks come from render(). The layout is kept in _controls so that arrange() can turn it
// from a row into a column.
QWidget *InventoryScreen::buildControls()
{
    const Translator &translator = *_app.translator;
    auto *bar = new QWidget;
    _controls = new QBoxLayout(QBoxLayout::LeftToRight, bar);
    _controls->setContentsMargins(0, 0, 0, 0);
    _controls->setSpacing(12);
    auto *tabs = new QWidget;
    auto *tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    const char16_t icons[] = {AppIcons::inventory2, AppIcons::warningAmber,
                              AppIcons::shoppingBasket};
    const auto faded = [](QRgb colour, float opacity) {
        QColor result(colour);
        result.setAlphaF(opacity);
        return result;
    };
    const FilterTabColours colours[] = {
        {QColor(AppColors::primary), QColor(AppColors::muted), QColor(AppColors::muted),
         faded(AppColors::secondary, 0.5f)},
        {QColor(AppColors::orange500), faded(AppColors::orange600, 0.7f),
         QColor(AppColors::orange700), QColor(AppColors::orange100)},
        {QColor(AppColors::rose500), faded(AppColors::rose, 0.7f), QColor(AppColors::rose700),
         QColor(AppColors::rose100)},
    };
    for (int i = 0; i < 3; ++i) {
        auto *tab = new InventoryFilterTab(icons[i], colours[i]);
        const QString filter = QString::fromLatin1(kTabs[i]);
        tab->setObjectName(QStringLiteral("inventoryTab_") + filter);
        // Choosing the tab already in force makes setFilter() return without a signal, so render()
        // is called here to set the checked marks from the provider again.
        connect(tab, &QAbstractButton::clicked, this, [this, filter] {
            _provider->setFilter(filter);
            render();
        });
        tabRow->addWidget(tab);
        _tabs << tab;
    }
    tabRow->addStretch(1);
    // Tabs wider than a narrow window scroll sideways.
    auto *tabStrip = new QScrollArea;
    tabStrip->setObjectName(QStringLiteral("inventoryTabs"));
    // The tabs already have their layout at this point; a scroll area needs that before it takes
    // the widget over.
    tabStrip->setWidget(tabs);
    tabStrip->setWidgetResizable(true);
    tabStrip->setFrameShape(QFrame::NoFrame);
    tabStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabStrip->setFixedHeight(tabs->sizeHint().height());
    tabStrip->viewport()->setAutoFillBackground(false);
    // Must follow setWidget(), which switches the background fill on; before it, this line would
    // have no effect.
    tabs->setAutoFillBackground(false);
    _controls->addWidget(tabStrip, 1);
    _tools = new QWidget;
    auto *toolRow = new QHBoxLayout(_tools);
    toolRow->setContentsMargins(0, 0, 0, 0);
    toolRow->setSpacing(12);
    // Starts with the provider's search text, so a search that came with the route is visible and
    // can be edited.
    auto *search = new SearchField(
        translator, {.initialValue = _provider->search(),
                     .hint = translator.tr(QStringLiteral("inventory.searchPlaceholder")),
                     .height = 38});
    search->setObjectName(QStringLiteral("inventorySearch"));
    search->setMinimumWidth(140);
    connect(search, &SearchField::changed, _provider, &InventoryProvider::setSearch);
    toolRow->addWidget(search, 1);
    QList<FilterOption> sorts;
    for (const auto &[key, label] : kSorts)
        sorts.append({QString::fromLatin1(key), translator.tr(QString::fromLatin1(label))});
    // Leads to a redraw without a load, since only the rows of the current page change places.
    auto *sort = new FilterSelect(AppIcons::swapVert, sorts, _provider->sort(),
                                  [this](const QString &key) { _provider->setSort(key); });
    sort->setObjectName(QStringLiteral("inventorySort"));
    toolRow->addWidget(sort);
    toolRow->addWidget(buildViewToggle());
    _controls->addWidget(_tools);
    return bar;
}

QWidget *InventoryScreen::buildViewToggle()
{
    _viewToggle = new QWidget;
    auto *row = new QHBoxLayout(_viewToggle);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The ids given below must match the strings that showsGrid() and render() compare with _view.
    const auto button = [&](const char *id, char16_t icon, const char *tooltip) {
        auto *toggle = new QToolButton;
        const QString view = QString::fromLatin1(id);
        toggle->setObjectName(QStringLiteral("inventoryView_") + view);
        toggle->setCheckable(true);
        toggle->setProperty("viewToggle", true);
        toggle->setToolTip(_app.translator->tr(QString::fromLatin1(tooltip)));
        toggle->setAccessibleName(toggle->toolTip());
        // The chosen view's icon in the primary colour.
        QIcon glyph = glyphIcon(icon, QColor(AppColors::muted), 18);
        // The icon carries both pictures, and the button picks one by its checked state, so
        // render() only has to call setChecked().
        glyph.addPixmap(glyphIcon(icon, QColor(AppColors::primary), 18).pixmap(18), QIcon::Normal,
                        QIcon::On);
        toggle->setIcon(glyph);
        // Uses clicked, not toggled: render() calls setChecked(), which emits toggled and would
        // come back here through setView().
        connect(toggle, &QToolButton::clicked, this, [this, view] { setView(view); });
        row->addWidget(toggle);
        return toggle;
    };
    _gridButton = button("grid", AppIcons::viewModule, "inventory.viewGrid");
    _listButton = button("list", AppIcons::viewList, "inventory.viewList");
    return _viewToggle;
}

// Below the wide breakpoint the grid is shown whatever _view says. The choice itself is not
// overwritten, so a user of the list gets it back once the window is wide again.
bool InventoryScreen::showsGrid() const
{
    return _windowWidth < Breakpoints::wide || _view == QLatin1String("grid");
}

void InventoryScreen::setView(const QString &view)
{
    // Clicking the button of the current view unchecks it, as Qt toggles it before the click is
    // signalled. render() therefore runs even for an unchanged view and checks it again.
    _view = view;
    render();
}

void InventoryScreen::arrange(int windowWidth)
{
    // Stored first, because the render() at the end reads it through showsGrid().
    _windowWidth = windowWidth;
    const int margin = windowWidth < Breakpoints::wide ? 16 : 24;
    _column->setContentsMargins(margin, margin, margin, margin);
    _kpis->setVisible(windowWidth >= Breakpoints::medium);
    _viewToggle->setVisible(windowWidth >= Breakpoints::wide);
    // One row from 1024; below it the tabs stand above the search and its tools.
    _controls->setDirection(windowWidth >= Breakpoints::large ? QBoxLayout::LeftToRight
                                                              : QBoxLayout::TopToBottom);
    // The bar grows or shrinks by a row: the page must give it its new height.
    _column->invalidate();
    render();
}

// Fills the line under the title and passes the same counts to the figure strip, so the two agree.
// Until a page has loaded, both show the defaults of CatalogMeta.
void InventoryScreen::renderDescription()
{
    const Translator &translator = *_app.translator;
    const std::optional<CatalogPage> &result = _provider->result();
    const CatalogMeta meta = result ? result->meta : CatalogMeta{};
    // Low and sold-out products together: 3 low and 2 out give 5. At 0 the pill is left out.
    const qint64 attention = meta.lowStockCount + meta.outOfStockCount;
    // The label reads rich text, so the translations are escaped; a "&" or "<" in one would
    // otherwise be taken as markup.
    QString text = translator.tr(QStringLiteral("inventory.realtimeAcross")).toHtmlEscaped() +
                   QStringLiteral(" <b>%1</b> ").arg(meta.totalCount) +
                   translator.tr(QStringLiteral("inventory.skus")).toHtmlEscaped();
    // The attention count stands in a rose pill: rose ink on the lighter rose at 10 %.
    QColor pill(AppColors::rose500);
    pill.setAlphaF(0.1);
    // The translated words go in last, so a "%1" inside them could not be mistaken for a
    // placeholder by a later arg().
    if (attention > 0)
        text += QStringLiteral(" · <span style=\"color:%1; background-color:rgba(%2,%3,%4,%5)\">"
                               "&nbsp;<b>%6</b> %7&nbsp;</span>")
                    .arg(QColor(AppColors::rose).name())
                    .arg(pill.red())
                    .arg(pill.green())
                    .arg(pill.blue())
                    .arg(pill.alpha())
                    .arg(attention)
                    .arg(translator.tr(QStringLiteral("inventory.needAttention")).toHtmlEscaped());
    _description->setText(text);
    _kpis->setFigures(meta.totalCount, meta.lowStockCount, meta.outOfStockCount);
}

// Redraws the whole page from the provider's state and starts no load, so it may be called at any
// time after the widgets are built. Provider changes, tab clicks, view changes and new window
// widths all end here.
void InventoryScreen::render()
{
    const Translator &translator = *_app.translator;
    const std::optional<CatalogPage> &result = _provider->result();
    const CatalogMeta meta = result ? result->meta : CatalogMeta{};
    const qint64 counts[] = {meta.totalCount, meta.lowStockCount, meta.outOfStockCount};
    const char *labels[] = {"inventory.tabAll", "inventory.tabLow", "inventory.tabOut"};
    for (int i = 0; i < _tabs.size(); ++i) {
        _tabs[i]->setLabel(translator.tr(QString::fromLatin1(labels[i])));
        _tabs[i]->setCount(counts[i]);
        _tabs[i]->setChecked(_provider->filter() == QLatin1String(kTabs[i]));
    }
    renderDescription();
    _gridButton->setChecked(_view == QLatin1String("grid"));
    _listButton->setChecked(_view == QLatin1String("list"));
    const QList<Product> rows = _provider->sortedProducts();
    // The model gets the rows in sorted order, which is what lets clicks and the row cursor look
    // up a product by its row number.
    _model->setProducts(rows);
    QString hint = translator.tr(QStringLiteral("inventory.showing")) +
                   QStringLiteral(" %1 ").arg(rows.size()) +
                   translator.tr(QStringLiteral("inventory.of")) +
                   QStringLiteral(" %1 ").arg(meta.totalCount) +
                   translator.tr(QStringLiteral("inventory.products"));
    if (!_provider->search().isEmpty())
        hint += QLatin1Char(' ') + translator.tr(QStringLiteral("inventory.matching")) +
                QStringLiteral(" \"") + _provider->search() + QLatin1Char('"');
    _hint->setText(hint);
    // Before the first result there is a single page, so the bar has a valid range from the start.
    _pagination->setPages(_provider->page(), int(result ? result->totalPages : 1));
    _pagination->setBusy(_provider->isLoading());
    // Only the list or grid on show gives the page its height.
    for (QWidget *view : {static_cast<QWidget *>(_list), static_cast<QWidget *>(_grid)}) {
        // Lifts the fixed height left by an earlier fit. These are Qt's own defaults for an
        // unlimited widget; the view on show is fitted again below.
        view->setMinimumHeight(0);
        view->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // The order of the tests matters. The loader appears only until the first load has ended, well
    // or badly; later loads keep the current state on show. An error comes before the empty state,
    // because a failed first load has no rows either and would look like an empty stock.
    if (!_provider->hasLoaded()) {
        _body->setCurrentWidget(_loading);
    } else if (_provider->error()) {
        QLayout *slot = _errorSlot->layout();
        // Taking an item out of the layout hands over the item but not its widget, so both are
        // removed. The widget goes by deleteLater() because this can run inside its own retry
        // click: fetch() emits changed() before it first waits, and that leads straight back here.
        while (QLayoutItem *item = slot->takeAt(0)) {
            item->widget()->deleteLater();
            delete item;
        }
        QueryErrorState::Options options;
        QPointer provider(_provider);
        options.onRetry = [provider] { fetchIfOpen(provider); };
        options.message = _provider->error();
        slot->addWidget(new QueryErrorState(translator, std::move(options)));
        _body->setCurrentWidget(_errorSlot);
    } else if (rows.isEmpty()) {
        _body->setCurrentWidget(_empty);
    } else {
        QWidget *shown = showsGrid() ? static_cast<QWidget *>(_grid) : _list;
        // Must come before fitGrid(), which sets the height only while the grid is the current
        // page.
        _body->setCurrentWidget(shown);
        if (shown == _grid)
            fitGrid();
        else
            _list->fitHeightToRows();
        // Dimmed while a newer page loads over it.
        shown->setEnabled(!_provider->isLoading());
    }
}

// Queues the reset, so it runs from the event loop after the present notification has returned. Qt
// drops the call if the screen is deleted first, and the QPointer covers the provider.
void InventoryScreen::checkStore()
{
    QPointer provider(_provider);
    QMetaObject::invokeMethod(
        this,
        [provider] {
            if (provider)
                provider->resetForStoreSwitch();
        },
        Qt::QueuedConnection);
}

// Takes the product by value, since the coroutine outlives the call and the model may get new rows
// while the dialog is open; a reference into them could dangle.
QCoro::Task<> InventoryScreen::openAdjust(Product product)
{
    QPointer self(this);
    const StockAdjustResult result = co_await StockAdjustDialog::show(this, _app, product);
    // The dialog can stay open for long, and the screen may be gone when it closes; no member may
    // be touched before this test.
    if (!self)
        co_return;
    if (result.kind == StockAdjustResult::Kind::saved) {
        // Loads the page again, so the new stock, status and counts come from the catalogue and
        // are not patched into the model by hand.
        co_await _provider->fetch();
    } else if (result.kind == StockAdjustResult::Kind::createPurchase) {
        // The product's id travels as a query value of the new purchase's route. A result of
        // neither kind leaves the page as it is.
        RouteLocation target{QStringLiteral("/purchases/new"), {}};
        target.setQueryValue(QStringLiteral("productId"), result.productId);
        ReturnToNavigation::goWithReturn(_router, target.toString());
    }
}

} // namespace corvanta
