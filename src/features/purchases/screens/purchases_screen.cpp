#include "features/purchases/screens/purchases_screen.h"

#include "core/app_context.h"
#include "core/db/outbox_data.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/platform/clock.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router/router.h"
#include "core/theme/app_icons.h"
#include "core/utils/money_format.h"
#include "core/utils/time_zones.h"
#include "core/widgets/app_table_column.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/pending_card.h"
#include "core/widgets/pending_chip.h"
#include "core/widgets/pending_record_list.h"
#include "core/widgets/query_error_state.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "core/widgets/search_field.h"
#include "core/widgets/stat_card.h"
#include "domain/role.h"
#include "features/purchases/providers/purchases_provider.h"
#include "features/purchases/utils/purchase_access.h"
#include "features/purchases/widgets/bulk_pay_sheet.h"
#include "features/purchases/widgets/purchase_rows.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace corvanta {

namespace {

QPushButton *choiceButton(const QString &objectName, const QString &text, bool checked)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("choice"));
    button->setCheckable(true);
    button->setChecked(checked);
    return button;
}

// The backend answered, so it did not take the request.
bool answered(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        return error.kind() == ApiErrorKind::BadResponse;
    } catch (...) {
        return false;
    }
}

void clearLayout(QWidget *holder)
{
    qDeleteAll(holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

} // namespace

PurchasesScreen::PurchasesScreen(AppContext &app, Router &router, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(new PurchasesProvider(*app.api, *app.translator, *app.clock, purchaseTimeZone(app),
                                      mayRecordPurchases(app), this))
    , _rows(new QStandardItemModel(this))
    , _storeGeneration(app.appState->storeGeneration())
{
    setObjectName(QStringLiteral("purchasesScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    build();
    connect(_provider, &PurchasesProvider::changed, this, &PurchasesScreen::render);
    connect(app.appState, &AppStateProvider::changed, this, &PurchasesScreen::followStore);
}

void PurchasesScreen::build()
{
    const Translator &translator = *_app.translator;

    auto *actions = new QWidget;
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    if (mayPay()) {
        auto *select = new QPushButton(translator.tr(QStringLiteral("purchases.selectToPay")));
        select->setObjectName(QStringLiteral("purchasesSelect"));
        select->setProperty("variant", QStringLiteral("outlined"));
        connect(select, &QPushButton::clicked, this, [this] { _provider->startSelecting(); });
        auto *add = new QPushButton(translator.tr(QStringLiteral("purchases.newPurchase")));
        add->setObjectName(QStringLiteral("purchasesNew"));
        connect(add, &QPushButton::clicked, this,
                [this] { _router.go(QStringLiteral("/purchases/new")); });
        actionRow->addWidget(select);
        actionRow->addWidget(add);
    }
    PageHeader::Options headerOptions;
    headerOptions.title = translator.tr(QStringLiteral("purchases.title"));
    headerOptions.subtitle = translator.tr(QStringLiteral("purchases.subtitle"));
    headerOptions.actions = actions;
    headerOptions.onRefresh = [this] { return _provider->refresh(); };
    auto *header = new PageHeader(translator, _app.api->cache(), headerOptions);

    delete _content;
    _bodyState = nullptr;
    _content = new QWidget;
    // The page fits the window; the header and filters rearrange for narrow windows.
    _content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout()->addWidget(_content);
    _column = new QVBoxLayout(_content);
    _column->setContentsMargins(24, 16, 24, 16);
    _column->setSpacing(12);
    _column->addWidget(header);
    _stats = new QWidget;
    _stats->setObjectName(QStringLiteral("purchasesStats"));
    // The cards take two rows on narrow windows rather than holding the window wide.
    _stats->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *statGrid = new QGridLayout(_stats);
    statGrid->setContentsMargins(0, 0, 0, 0);
    statGrid->setSpacing(12);
    _column->addWidget(_stats);
    _filters = new QWidget;
    new FlowLayout(_filters, 8);
    _column->addWidget(_filters);
    SearchField::Options searchOptions;
    searchOptions.hint = translator.tr(QStringLiteral("purchases.searchPlaceholder"));
    searchOptions.initialValue = _provider->search();
    auto *search = new SearchField(translator, searchOptions);
    search->setObjectName(QStringLiteral("purchasesSearch"));
    connect(search, &SearchField::changed, _provider, &PurchasesProvider::setSearch);
    _column->addWidget(search);
    _column->addWidget(pendingPurchases());
    _selectionBar = new QWidget;
    _selectionBar->setObjectName(QStringLiteral("purchasesSelectionBar"));
    new QHBoxLayout(_selectionBar);
    _selectionBar->layout()->setContentsMargins(0, 0, 0, 0);
    _column->addWidget(_selectionBar);

    _list = new ResponsiveTableOrCards(_rows, {.columns = purchaseColumns(translator),
                                               .breakpoint = 1024,
                                               .cardDelegate = new PurchaseCardDelegate(this)});
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(_list->tableView()),
                                    static_cast<QAbstractItemView *>(_list->cardView())})
        connect(view, &QAbstractItemView::clicked, this,
                [this](const QModelIndex &index) { openRow(index.row()); });
    _column->addWidget(_list, 1);
    _pages = new PaginationBar(translator);
    connect(_pages, &PaginationBar::pageChangeRequested, _provider, &PurchasesProvider::setPage);
    _column->addWidget(_pages);

    render();
}

void PurchasesScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = window()->width() >= 768;
    if (wide != _wideStats && _stats) {
        _wideStats = wide;
        renderStats();
    }
}

void PurchasesScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Every text changes; Qt is still telling the widgets that the rebuild deletes.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &PurchasesScreen::build, Qt::QueuedConnection);
}

QWidget *PurchasesScreen::pendingPurchases()
{
    // Purchases still in the outbox stay listed, a failed one with its mark, until the backend
    // has them.
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    auto item = [&translator, &format](const OutboxData &row) -> QWidget * {
        const JsonObject payload = row.payload();
        const QString vendor = payload.value(QStringLiteral("vendorName")).toString();
        auto *line = new QWidget;
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(12, 8, 12, 8);
        auto *name = new QLabel(
            vendor.isEmpty() ? translator.tr(QStringLiteral("purchases.unknownVendor")) : vendor);
        name->setTextFormat(Qt::PlainText);
        layout->addWidget(name, 1);
        layout->addWidget(new QLabel(formatMoney(row.totalAmount, format)));
        layout->addWidget(new PendingChip(translator, row.status));
        return new PendingCard(line);
    };
    auto *pending = new PendingRecordList(QStringLiteral("purchase"), item, nullptr, _app.database,
                                          _app.auth->activeStoreId());
    pending->setObjectName(QStringLiteral("purchasesPending"));
    return pending;
}

bool PurchasesScreen::mayPay() const
{
    return mayRecordPurchases(_app);
}

void PurchasesScreen::followStore()
{
    const int generation = _app.appState->storeGeneration();
    if (generation == _storeGeneration)
        return;
    _storeGeneration = generation;
    QMetaObject::invokeMethod(_provider, &PurchasesProvider::resetForStoreSwitch,
                              Qt::QueuedConnection);
}

void PurchasesScreen::render()
{
    renderStats();
    renderFilters();
    renderSelectionBar();
    renderBody();
    fillPurchaseRows(*_rows, _provider->items(), *_app.translator, *_app.format,
                     [this](const QString &id) { return _provider->isSelected(id); });
    _pages->setPages(_provider->page(), _provider->totalPages());
    _pages->setBusy(_provider->loading());
}

void PurchasesScreen::renderStats()
{
    clearLayout(_stats);
    _stats->setVisible(_provider->canSeeStats());
    if (!_provider->canSeeStats())
        return;
    const Translator &translator = *_app.translator;
    const auto card = [&](const char *name, const char *label, char16_t icon, StatTone tone,
                          const std::optional<StockPurchaseSummary> &summary, bool owed) {
        const double value = !summary ? 0 : owed ? summary->outstandingTotal : summary->total;
        StatCard::Options options;
        options.icon = icon;
        options.tone = tone;
        options.label = translator.tr(QString::fromLatin1(label));
        options.value = summary ? formatMoney(value, *_app.format) : QStringLiteral("—");
        auto *stat = new StatCard(options);
        stat->setObjectName(QString::fromLatin1(name));
        auto *grid = static_cast<QGridLayout *>(_stats->layout());
        const int columns = _wideStats ? 4 : 2;
        const int index = grid->count();
        grid->addWidget(stat, index / columns, index % columns);
    };
    card("statToday", "purchases.statToday", AppIcons::shoppingCart, StatTone::blue,
         _provider->todaySummary(), false);
    card("statMonth", "purchases.statMonth", AppIcons::receiptLong, StatTone::violet,
         _provider->monthSummary(), false);
    card("statOwed", "purchases.statOwed", AppIcons::payments, StatTone::rose,
         _provider->overallSummary(), true);
    card("statPeriod", "purchases.statPeriod", AppIcons::inventory, StatTone::teal,
         _provider->rangeSummary(), false);
}

void PurchasesScreen::renderFilters()
{
    clearLayout(_filters);
    const Translator &translator = *_app.translator;
    for (const char *preset : {"today", "week", "month", "year"}) {
        const QString code = QString::fromLatin1(preset);
        auto *button = choiceButton(QStringLiteral("preset_") + code,
                                    translator.tr(QStringLiteral("purchases.preset.") + code),
                                    _provider->preset() == code);
        connect(button, &QPushButton::clicked, this, [this, code] { _provider->setPreset(code); });
        _filters->layout()->addWidget(button);
    }
    for (const char *status : {"ALL", "PAID", "PARTIAL", "UNPAID"}) {
        const QString code = QString::fromLatin1(status);
        auto *button = choiceButton(QStringLiteral("status_") + code,
                                    translator.tr(QStringLiteral("purchases.status.") + code),
                                    _provider->statusFilter() == code);
        connect(button, &QPushButton::clicked, this,
                [this, code] { _provider->setStatusFilter(code); });
        _filters->layout()->addWidget(button);
    }
}

void PurchasesScreen::renderSelectionBar()
{
    clearLayout(_selectionBar);
    _selectionBar->setVisible(_provider->selecting());
    if (!_provider->selecting())
        return;
    const Translator &translator = *_app.translator;
    const int count = int(_provider->selection().size());
    auto *summary = new QLabel(translator.trParams(
        QStringLiteral("purchases.selectedSummary"),
        {{QStringLiteral("count"), formatNumber(count, *_app.format)},
         {QStringLiteral("amount"), formatMoney(_provider->selectedTotal(), *_app.format)}}));
    summary->setObjectName(QStringLiteral("purchasesSelectedSummary"));
    auto *all = new QPushButton(translator.tr(QStringLiteral("purchases.selectAll")));
    all->setObjectName(QStringLiteral("purchasesSelectAll"));
    all->setProperty("variant", QStringLiteral("text"));
    connect(all, &QPushButton::clicked, _provider, &PurchasesProvider::toggleSelectAll);
    auto *cancel = new QPushButton(translator.tr(QStringLiteral("common.cancel")));
    cancel->setObjectName(QStringLiteral("purchasesCancelSelect"));
    cancel->setProperty("variant", QStringLiteral("outlined"));
    connect(cancel, &QPushButton::clicked, _provider, &PurchasesProvider::cancelSelecting);
    auto *pay = new QPushButton(translator.tr(QStringLiteral("purchases.paySelected")));
    pay->setObjectName(QStringLiteral("purchasesPaySelected"));
    pay->setEnabled(count > 0 && !_provider->paying());
    connect(pay, &QPushButton::clicked, this, [this] { paySelection(); });
    auto *row = static_cast<QHBoxLayout *>(_selectionBar->layout());
    row->addWidget(summary, 1);
    row->addWidget(all);
    row->addWidget(cancel);
    row->addWidget(pay);
}

void PurchasesScreen::renderBody()
{
    delete _bodyState;
    _bodyState = nullptr;
    const Translator &translator = *_app.translator;
    const bool empty = _provider->items().isEmpty();
    if (!_provider->loaded() && _provider->loading()) {
        _bodyState = new PageLoader(translator, {});
    } else if (_provider->error() && empty) {
        QueryErrorState::Options options;
        options.onRetry = [this] { _provider->fetch(); };
        options.message = _provider->error();
        _bodyState = new QueryErrorState(translator, options);
    } else if (empty && _provider->loaded()) {
        auto *none = new QLabel(translator.tr(QStringLiteral("purchases.empty")));
        none->setAlignment(Qt::AlignCenter);
        none->setProperty("muted", true);
        _bodyState = none;
    }
    _list->setVisible(!_bodyState);
    if (_bodyState) {
        _bodyState->setObjectName(QStringLiteral("purchasesBodyState"));
        _column->insertWidget(_column->indexOf(_list), _bodyState, 1);
    }
}

void PurchasesScreen::openRow(int row)
{
    if (row < 0 || row >= _provider->items().size())
        return;
    const StockPurchase &purchase = _provider->items().at(row);
    if (_provider->selecting()) {
        if (purchase.outstanding() > 0 || _provider->isSelected(purchase.id))
            _provider->toggleSelected(purchase.id);
        return;
    }
    const QString target = QStringLiteral("/purchases/") + purchase.id;
    _router.go(target);
}

QCoro::Task<> PurchasesScreen::paySelection()
{
    QPointer self(this);
    const int count = int(_provider->selection().size());
    const double total = _provider->selectedTotal();
    const std::optional<QString> method = co_await showBulkPaySheet(this, _app, count, total);
    if (!self || !method)
        co_return;
    try {
        const QString code = *method;
        const BulkPayResult result = co_await _provider->paySelected(code);
        if (!self)
            co_return;
        AppToast::success(
            this, _app.translator->trParams(
                      QStringLiteral("purchases.bulkPaid"),
                      {{QStringLiteral("count"), formatNumber(result.paidCount, *_app.format)},
                       {QStringLiteral("amount"), formatMoney(result.totalPaid, *_app.format)}}));
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("purchases: bulkPay"));
        if (!self)
            co_return;
        AppToast::error(this,
                        writeErrorMessage(*_app.translator, failure,
                                          _app.translator->tr(QStringLiteral("common.error"))));
        // Without an answer the payment may have gone through: the due list is read again
        // before anything can be paid twice.
        if (!answered(failure)) {
            _provider->cancelSelecting();
            _provider->fetch();
        }
    }
}

} // namespace corvanta
