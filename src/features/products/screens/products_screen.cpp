/*
 * Lists products with search, paging and totals, and starts adding, editing, copying and deleting
 * them. The provider holds the products and the filter; its changed signal resets the row cursor
 * and calls render(), which updates totals and model and picks loader, error, list or empty state.
 * Row buttons in the table or cards arrive in onAction(), while keyboard actions come through the
 * cursor and the page bindings. Add, edit, copy and a scanned code leave by the router; deletion
 * stays here, behind a confirmation dialog. The widgets must exist before the first render().
 */
#include "features/products/screens/products_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/network/api_client.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/router/route_location.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/product_thumb.h"
#include "core/widgets/query_error_state.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "core/widgets/row_cursor.h"
#include "core/widgets/scanner/scanning_overlay.h"
#include "core/widgets/search_field.h"
#include "core/widgets/stat_card.h"
#include "features/products/providers/products_provider.h"
#include "features/products/widgets/product_delegates.h"
#include "features/products/widgets/product_table_model.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kMaxWidth = 1280;

QString translated(const AppContext &app, const char *key)
{
    // Takes a plain literal so that a caller can choose between two keys in one expression, as
    // render() does; keys must be Latin-1.
    return app.translator->tr(QString::fromLatin1(key));
}

QCoro::Task<void> refreshIfOpen(QPointer<ProductsProvider> provider)
{
    if (provider)
        co_await provider->refresh();
}

// Deletes the product and says how it went; a failure is told here, so the dialog closes anyway.
QCoro::Task<void> deleteAndTell(QPointer<QWidget> screen, QPointer<ProductsProvider> provider,
                                const Translator *translator, QString id)
{
    // Screen and provider are guarded separately: without a provider nothing is deleted, while a
    // screen that closes during the request costs just the toast. The translator is a bare pointer
    // and has to outlive the task.
    if (!provider)
        co_return;
    try {
        co_await provider->deleteProduct(id);
        if (screen)
            AppToast::success(screen, translator->tr(QStringLiteral("product.deleteSuccess")));
    } catch (...) {
        // Taken inside the handler, where the exception is current, and used twice: for the
        // report, which is made even if the screen has gone, and for the message the user sees.
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("ProductsScreen.delete"));
        if (screen)
            AppToast::error(
                screen, writeErrorMessage(*translator, failure,
                                          translator->tr(QStringLiteral("product.deleteFailed"))));
    }
}

} // namespace

ProductsScreen::ProductsScreen(AppContext &app, Router &router, QString status, QWidget *parent)
    : QWidget(parent)
    , WedgeScannerMixin(*app.clock)
    , _app(app)
    , _router(router)
    , _provider(new ProductsProvider(*app.api, app.cachedProducts, *app.translator,
                                     std::move(status), this))
    , _model(new ProductTableModel(*app.translator, *app.format, this))
    , _cursor(new RowCursor([this] { return _model->rowCount(); },
                            [this](int row) { openEdit(_model->productAt(row)); }, this))
{
    setObjectName(QStringLiteral("productsScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);

    // The three builders run before anything calls render(), which writes into their widgets: the
    // stat cards, the stacked body, the pagination bar and the empty text.
    const auto [scroll, page, column] = makeCentredPage(true, kMaxWidth);
    column->addWidget(buildHeader());
    column->addWidget(buildStats());
    column->addWidget(buildListCard(), 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QPointer provider(_provider);
    outer->addWidget(pullToRefreshWhenNarrow(
        _app.api->cache(), [provider] { return refreshIfOpen(provider); }, scroll));

    // The map is made anew from the cursor's present row actions at each call. The lambda captures
    // just this, so the copy kept by the connection below stays valid after the constructor
    // returns.
    auto bindings = [this] {
        PageActionMap map{{PageActionKind::newItem, [this] { openNew(); }}};
        const RowActions rows = _cursor->rowActions();
        map[PageActionKind::rowDown] = rows.rowDown;
        map[PageActionKind::rowUp] = rows.rowUp;
        map[PageActionKind::rowOpen] = rows.rowOpen;
        return map;
    };
    _actions = new PageActionBinding(bindings(), this);
    // A move of the cursor marks the row in the list and replaces the bindings, so that the row
    // actions are read afresh for the new row.
    connect(_cursor, &RowCursor::activeRowChanged, this, [this, bindings] {
        _list->setActiveIndex(_cursor->activeRow());
        _actions->setActions(bindings());
    });
    connect(_provider, &ProductsProvider::changed, this, [this] {
        // The active row is an index into the old products, so it is reset before the new ones are
        // shown; otherwise it could point at a different product.
        _cursor->resetActiveRow();
        render();
    });
    followStoreSwitches(this, app.appState, [this] { checkStore(); });
    render();
    // Made after the page, so Qt stacks it above, and before the scanner starts, since
    // onWedgeScanningChanged() uses it.
    _scanningOverlay = new ScanningOverlay(*app.translator, this);
    startWedgeScanner();
}

ProductsScreen::~ProductsScreen()
{
    stopWedgeScanner();
}

QWidget *ProductsScreen::buildHeader()
{
    auto *add = new QPushButton(IconView::toIcon(AppIcons::add, 18, Qt::white),
                                translated(_app, "product.addNew"));
    add->setObjectName(QStringLiteral("productsAdd"));
    add->setMinimumHeight(48);
    connect(add, &QPushButton::clicked, this, &ProductsScreen::openNew);
    QPointer provider(_provider);
    PageHeader::Options options;
    options.title = translated(_app, "product.title");
    options.subtitle = translated(_app, "product.manage_subtitle");
    options.actions = add;
    options.actionsFillNarrow = true;
    options.onRefresh = [provider] { return refreshIfOpen(provider); };
    return new PageHeader(*_app.translator, _app.api->cache(), std::move(options));
}

QWidget *ProductsScreen::buildStats()
{
    _stats = new QWidget;
    _stats->setObjectName(QStringLiteral("productsStats"));
    new QHBoxLayout(_stats);
    _stats->layout()->setContentsMargins(0, 0, 0, 0);
    _stats->layout()->setSpacing(16);
    // This first call makes the cards and needs the layout set above; later calls come from
    // render().
    renderStats();
    return _stats;
}

void ProductsScreen::renderStats()
{
    const QString stockValue = formatTotal(_provider->totalStockValue(), *_app.format);
    const QString count = formatNumber(double(_provider->totalCount()), *_app.format);
    // The cards are made once; a new answer shows its figures in them.
    if (_valueCard) {
        // Both cards are made in the same call, so a value card implies a count card.
        _valueCard->setValue(stockValue);
        _countCard->setValue(count);
        return;
    }
    StatCard::Options valueCard;
    valueCard.icon = AppIcons::payments;
    valueCard.tone = StatTone::emerald;
    valueCard.label = translated(_app, "product.total_stock_value");
    valueCard.value = stockValue;
    _valueCard = new StatCard(std::move(valueCard));
    _valueCard->setObjectName(QStringLiteral("productsStockValue"));
    StatCard::Options countCard;
    countCard.icon = AppIcons::inventory2;
    countCard.tone = StatTone::blue;
    countCard.label = translated(_app, "product.total_products");
    countCard.value = count;
    _countCard = new StatCard(std::move(countCard));
    _countCard->setObjectName(QStringLiteral("productsCount"));
    _stats->layout()->addWidget(_valueCard);
    _stats->layout()->addWidget(_countCard);
}

QWidget *ProductsScreen::buildListCard()
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("productsList"));
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *search = new SearchField(*_app.translator, {.initialValue = _provider->search(),
                                                      .hint = translated(_app, "common.search"),
                                                      .height = 52});
    search->setObjectName(QStringLiteral("productsSearch"));
    connect(search, &SearchField::changed, _provider, &ProductsProvider::setSearch);
    column->addWidget(search);

    _body = new QStackedWidget;
    _loading = new PageLoader(*_app.translator, {.label = translated(_app, "product.loading")});
    _errorSlot = new QWidget;
    new QVBoxLayout(_errorSlot);
    _errorSlot->layout()->setContentsMargins(0, 0, 0, 0);

    _listPage = new QWidget;
    auto *listColumn = new QVBoxLayout(_listPage);
    listColumn->setContentsMargins(0, 0, 0, 0);
    // One thumbnail helper is shared by the card delegate, the row actions and the name column.
    auto *thumbs = new PaintedThumbs(_app.thumbnails, this);
    // The same delegate class serves both forms; the flag is true for the cards and false for the
    // table's actions column.
    auto *cards = new ProductActionsDelegate(*_app.translator, true, thumbs, this);
    // These columns must keep the order of ProductTableModel's columns, because the delegates
    // below are attached by its column constants.
    _list = new ResponsiveTableOrCards(
        _model, {.columns = {{translated(_app, "product.name"), 3, false},
                             {translated(_app, "product.sku"), 2, false},
                             {translated(_app, "product.costPrice"), 2, true},
                             {translated(_app, "product.sellingPrice"), 2, true},
                             {translated(_app, "product.stock"), 2, true},
                             {translated(_app, "common.actions"), 3, true}},
                 .breakpoint = kTableFrom,
                 .cardDelegate = cards});
    _list->setObjectName(QStringLiteral("productsTable"));
    _list->setRowCursor(_cursor);
    auto *actions = new ProductActionsDelegate(*_app.translator, false, thumbs, this);
    _list->setColumnDelegate(ProductTableModel::name, new ProductNameDelegate(thumbs, this));
    _list->setColumnDelegate(ProductTableModel::sku, new ProductSkuDelegate(this));
    _list->setColumnDelegate(ProductTableModel::stock,
                             new ProductStockDelegate(*_app.translator, this));
    _list->setColumnDelegate(ProductTableModel::actions, actions);
    // The row buttons light up under the pointer.
    _list->tableView()->setMouseTracking(true);
    // Cards and table send the same signal, so onAction() need not know which form is showing.
    for (ProductActionsDelegate *delegate : {cards, actions})
        connect(delegate, &ProductActionsDelegate::triggered, this, &ProductsScreen::onAction);
    _pagination = new PaginationBar(*_app.translator);
    _pagination->setObjectName(QStringLiteral("productsPagination"));
    connect(_pagination, &PaginationBar::pageChangeRequested, _provider,
            &ProductsProvider::setPage);
    listColumn->addWidget(_list, 1);
    // Inside the list page, so the bar disappears together with the list in the other states.
    listColumn->addWidget(_pagination);

    _empty = buildEmptyState();
    for (QWidget *state : {_loading, _errorSlot, _listPage, _empty})
        _body->addWidget(state);
    column->addWidget(_body, 1);
    return card;
}

QWidget *ProductsScreen::buildEmptyState()
{
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("productsEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->setContentsMargins(16, 48, 16, 48);
    column->setSpacing(8);
    column->addWidget(new IconView(AppIcons::inventory2, 48, QColor(AppColors::muted)), 0,
                      Qt::AlignHCenter);
    auto *title = new QLabel(translated(_app, "common.noData"));
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    // Left without text: render() chooses the words, and whether the button shows, when it picks
    // this state.
    _emptyText = new QLabel;
    _emptyText->setObjectName(QStringLiteral("productsEmptyText"));
    _emptyText->setProperty("muted", true);
    _emptyText->setWordWrap(true);
    _emptyText->setAlignment(Qt::AlignCenter);
    column->addWidget(_emptyText);
    _clearFilter = new QPushButton(translated(_app, "product.clear_filters"));
    _clearFilter->setObjectName(QStringLiteral("productsClearFilter"));
    _clearFilter->setProperty("variant", QStringLiteral("outlined"));
    connect(_clearFilter, &QPushButton::clicked, _provider, &ProductsProvider::clearStatusFilter);
    column->addWidget(_clearFilter, 0, Qt::AlignHCenter);
    return empty;
}

void ProductsScreen::render()
{
    renderStats();
    const QList<Product> products = _provider->products();
    _model->setProducts(products);
    // While the provider is loading, the loader is shown, whatever rows the model has. An error
    // with products on hand falls through to the list, so a failed reload does not take away rows
    // that are still held.
    if (_provider->isLoading()) {
        _body->setCurrentWidget(_loading);
    } else if (_provider->error() && products.isEmpty()) {
        QLayout *slot = _errorSlot->layout();
        while (QLayoutItem *item = slot->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        QPointer provider(_provider);
        slot->addWidget(new QueryErrorState(*_app.translator, {.onRetry =
                                                                   [provider] {
                                                                       if (provider)
                                                                           provider->refresh();
                                                                   },
                                                               .message = _provider->error(),
                                                               .error = {},
                                                               .variant = QueryErrorVariant::page,
                                                               .retrying = false,
                                                               .onDark = false}));
        _body->setCurrentWidget(_errorSlot);
    } else if (!products.isEmpty()) {
        // Until the provider knows the number of pages, the bar is told there is one.
        _pagination->setPages(_provider->page(), int(_provider->totalPages().value_or(1)));
        _pagination->setBusy(_provider->isLoading());
        _body->setCurrentWidget(_listPage);
        // Fitted after the rows are in the model and the page is current, as the height follows
        // the rows.
        fitListHeight();
    } else {
        // The status alone counts as a filter: a search that finds nothing under "all" gets the
        // general text and no clear button, since that button resets the status.
        const bool filtered = _provider->status() != QLatin1String("all");
        _emptyText->setText(
            translated(_app, filtered ? "product.no_results_filter" : "product.noDataDesc"));
        _clearFilter->setVisible(filtered);
        _body->setCurrentWidget(_empty);
    }
}

// The page scrolls as a whole, so the list is as tall as its rows.
void ProductsScreen::fitListHeight()
{
    _list->fitHeightToRows();
}

void ProductsScreen::resizeEvent(QResizeEvent *event)
{
    // The base class goes first. The fitting is queued, so it runs after the present resize has
    // been handled, and Qt drops it if the screen is deleted before.
    QWidget::resizeEvent(event);
    // The list takes its table or card form from the window width.
    QMetaObject::invokeMethod(this, &ProductsScreen::fitListHeight, Qt::QueuedConnection);
}

void ProductsScreen::checkStore()
{
    QPointer provider(_provider);
    // Queued so that the provider is reset after the store-switch notice has been handled, not in
    // the middle of it; the provider is tested when the call runs.
    QMetaObject::invokeMethod(
        this,
        [provider] {
            if (provider)
                provider->resetForStoreSwitch();
        },
        Qt::QueuedConnection);
}

void ProductsScreen::openNew()
{
    _router.go(u"/products/new");
}

void ProductsScreen::openEdit(const Product &product)
{
    // The id is percent-encoded as one path segment: an id of a/b gives /products/a%2Fb/edit,
    // where the bare slash would split the path.
    const QString target = QStringLiteral("/products/") +
                           QString::fromUtf8(QUrl::toPercentEncoding(product.id)) +
                           QStringLiteral("/edit");
    // Goes with a return target, which the edit screen's goBackOr() looks for after a save or
    // cancel.
    ReturnToNavigation::goWithReturn(_router, target);
}

void ProductsScreen::openCopy(const Product &product)
{
    // No return target is set, so the new-product screen ends at the product list after the
    // create.
    RouteLocation target{QStringLiteral("/products/new"), {}};
    target.setQueryValue(QStringLiteral("clone"), product.id);
    _router.go(target.toString());
}

void ProductsScreen::onWedgeScan(const QString &code)
{
    const QString trimmed = code.trimmed();
    // Three characters or fewer are ignored: "123" does nothing, "1234" opens the new-product
    // page. That page's own shortest scan is four, so the two limits agree and should be changed
    // together.
    if (trimmed.size() <= 3)
        return;
    RouteLocation target{QStringLiteral("/products/new"), {}};
    target.setQueryValue(QStringLiteral("barcode"), trimmed);
    _router.go(target.toString());
}

void ProductsScreen::onWedgeScanningChanged()
{
    _scanningOverlay->setShown(wedgeScanning());
}

void ProductsScreen::onAction(int row, ProductAction action)
{
    if (row < 0 || row >= _model->rowCount())
        return;
    // A copy, so the product stays the one clicked even if the model gets new rows during the
    // action.
    const Product product = _model->productAt(row);
    switch (action) {
    case ProductAction::edit:
        openEdit(product);
        break;
    case ProductAction::duplicate:
        openCopy(product);
        break;
    case ProductAction::remove:
        confirmDelete(product);
        break;
    }
}

QCoro::Task<> ProductsScreen::confirmDelete(Product product)
{
    // The callback runs later, when the user confirms, so it captures guarded pointers and its own
    // copy of the id instead of this.
    QPointer<QWidget> self(this);
    QPointer provider(_provider);
    const Translator &translator = *_app.translator;
    // Captured by value below, which with the reference would mean copying the translator itself.
    const Translator *words = &translator;
    const QString id = product.id;
    ConfirmationOptions options{
        .title = translator.tr(QStringLiteral("common.delete")),
        .message = translator.tr(QStringLiteral("product.deleteConfirm")) + QStringLiteral(" (") +
                   product.name + QLatin1Char(')'),
        .confirmText = translator.tr(QStringLiteral("common.delete")),
        .cancelText = translator.tr(QStringLiteral("common.cancel")),
        .onConfirm = [self, provider, words,
                      id] { return deleteAndTell(self, provider, words, id); },
        .variant = ConfirmationVariant::destructive};
    co_await showConfirmationDialog(this, std::move(options));
}

} // namespace corvanta
