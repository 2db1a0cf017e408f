#include "features/inventory/screens/inventory_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/network/api_client.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/router/route_location.h"
#include "core/router/router.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/query_error_state.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "core/widgets/row_cursor.h"
#include "core/widgets/search_field.h"
#include "core/widgets/stock_adjust_dialog.h"
#include "features/inventory/providers/inventory_provider.h"
#include "features/inventory/widgets/inventory_table_model.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace corvanta {

namespace {

const char *const kTabs[] = {"all", "low", "out"};
const char *const kSorts[][2] = {{"status", "inventory.sortStatus"},
                                 {"stock", "inventory.sortStock"},
                                 {"name", "inventory.sortName"},
                                 {"value", "inventory.sortValue"}};

QCoro::Task<void> fetchIfOpen(QPointer<InventoryProvider> provider)
{
    if (provider)
        co_await provider->fetch();
}

} // namespace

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
    setAttribute(Qt::WA_StyledBackground);
    const Translator &translator = *app.translator;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    PageHeader::Options header;
    header.title = translator.tr(QStringLiteral("inventory.title"));
    QPointer provider(_provider);
    header.onRefresh = [provider] { return fetchIfOpen(provider); };
    column->addWidget(new PageHeader(translator, app.api->cache(), std::move(header)));
    column->addWidget(buildControls());
    _hint = new QLabel;
    _hint->setObjectName(QStringLiteral("inventoryHint"));
    _hint->setTextFormat(Qt::PlainText);
    _hint->setProperty("muted", true);
    column->addWidget(_hint);

    _body = new QStackedWidget;
    _loading =
        new PageLoader(translator, {.label = translator.tr(QStringLiteral("inventory.loading"))});
    _errorSlot = new QWidget;
    new QVBoxLayout(_errorSlot);
    _empty = new QLabel(translator.tr(QStringLiteral("inventory.emptyTitle")));
    _empty->setObjectName(QStringLiteral("inventoryEmpty"));
    static_cast<QLabel *>(_empty)->setAlignment(Qt::AlignCenter);
    _list = new ResponsiveTableOrCards(
        _model, {.columns = {{translator.tr(QStringLiteral("inventory.colProduct")), 24, false},
                             {translator.tr(QStringLiteral("inventory.colStatus")), 10, false},
                             {translator.tr(QStringLiteral("inventory.stockSection")), 10, false},
                             {translator.tr(QStringLiteral("inventory.colCostSell")), 10, false},
                             {translator.tr(QStringLiteral("inventory.colMargin")), 6, true}},
                 .breakpoint = 768});
    _list->setObjectName(QStringLiteral("inventoryList"));
    _list->setRowCursor(_cursor);
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(_list->tableView()),
                                    static_cast<QAbstractItemView *>(_list->cardView())})
        connect(view, &QAbstractItemView::clicked, this,
                [this](const QModelIndex &index) { openAdjust(_model->productAt(index.row())); });
    for (QWidget *state : {_loading, _errorSlot, static_cast<QWidget *>(_list), _empty})
        _body->addWidget(state);
    column->addWidget(_body, 1);
    _pagination = new PaginationBar(translator);
    connect(_pagination, &PaginationBar::pageChangeRequested, _provider,
            &InventoryProvider::setPage);
    column->addWidget(_pagination);

    auto bindings = [this] {
        const RowActions rows = _cursor->rowActions();
        return PageActionMap{{PageActionKind::rowDown, rows.rowDown},
                             {PageActionKind::rowUp, rows.rowUp},
                             {PageActionKind::rowOpen, rows.rowOpen}};
    };
    _actions = new PageActionBinding(bindings(), this);
    connect(_cursor, &RowCursor::activeRowChanged, this, [this, bindings] {
        _list->setActiveIndex(_cursor->activeRow());
        _actions->setActions(bindings());
    });
    connect(_provider, &InventoryProvider::changed, this, [this] {
        _cursor->resetActiveRow();
        render();
    });
    followStoreSwitches(this, app.appState, [this] { checkStore(); });
    render();
}

QWidget *InventoryScreen::buildControls()
{
    const Translator &translator = *_app.translator;
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    for (const char *id : kTabs) {
        auto *tab = new QPushButton;
        tab->setObjectName(QStringLiteral("inventoryTab_") + QString::fromLatin1(id));
        tab->setCheckable(true);
        tab->setProperty("variant", QStringLiteral("outlined"));
        const QString filter = QString::fromLatin1(id);
        connect(tab, &QPushButton::clicked, this, [this, filter] {
            _provider->setFilter(filter);
            render();
        });
        row->addWidget(tab);
        _tabs << tab;
    }
    row->addStretch(1);
    auto *search = new SearchField(
        translator, {.initialValue = _provider->search(),
                     .hint = translator.tr(QStringLiteral("inventory.searchPlaceholder")),
                     .height = 38});
    search->setObjectName(QStringLiteral("inventorySearch"));
    search->setMinimumWidth(240);
    connect(search, &SearchField::changed, _provider, &InventoryProvider::setSearch);
    row->addWidget(search);
    auto *sort = new QComboBox;
    sort->setObjectName(QStringLiteral("inventorySort"));
    for (const auto &[key, label] : kSorts)
        sort->addItem(translator.tr(QString::fromLatin1(label)), QString::fromLatin1(key));
    connect(sort, &QComboBox::activated, this,
            [this, sort](int at) { _provider->setSort(sort->itemData(at).toString()); });
    row->addWidget(sort);
    return bar;
}

void InventoryScreen::render()
{
    const Translator &translator = *_app.translator;
    const std::optional<CatalogPage> &result = _provider->result();
    const CatalogMeta meta = result ? result->meta : CatalogMeta{};
    const qint64 counts[] = {meta.totalCount, meta.lowStockCount, meta.outOfStockCount};
    const char *labels[] = {"inventory.tabAll", "inventory.tabLow", "inventory.tabOut"};
    for (int i = 0; i < _tabs.size(); ++i) {
        _tabs[i]->setText(translator.tr(QString::fromLatin1(labels[i])) +
                          QStringLiteral(" (%1)").arg(counts[i]));
        _tabs[i]->setChecked(_provider->filter() == QLatin1String(kTabs[i]));
    }
    const QList<Product> rows = _provider->sortedProducts();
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
    _pagination->setPages(_provider->page(), int(result ? result->totalPages : 1));
    _pagination->setBusy(_provider->isLoading());
    if (!_provider->hasLoaded()) {
        _body->setCurrentWidget(_loading);
    } else if (_provider->error()) {
        QLayout *slot = _errorSlot->layout();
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
        _body->setCurrentWidget(_list);
        // Dimmed while a newer page loads over it.
        _list->setEnabled(!_provider->isLoading());
    }
}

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

QCoro::Task<> InventoryScreen::openAdjust(Product product)
{
    QPointer self(this);
    const StockAdjustResult result = co_await StockAdjustDialog::show(this, _app, product);
    if (!self)
        co_return;
    if (result.kind == StockAdjustResult::Kind::saved) {
        co_await _provider->fetch();
    } else if (result.kind == StockAdjustResult::Kind::createPurchase) {
        RouteLocation target{QStringLiteral("/purchases/new"), {}};
        target.setQueryValue(QStringLiteral("productId"), result.productId);
        ReturnToNavigation::goWithReturn(_router, target.toString());
    }
}

} // namespace corvanta
