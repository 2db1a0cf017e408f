#include "features/purchases/screens/purchases_screen.h"

#include "core/app_context.h"
#include "core/db/outbox_data.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/layout/back_interceptor.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/platform/clock.h"
#include "core/providers/auth_provider.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/utils/money_format.h"
#include "core/utils/time_zones.h"
#include "core/widgets/app_table_column.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/date_pickers.h"
#include "core/widgets/day_selection.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/item_long_press.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/pending_card.h"
#include "core/widgets/pending_chip.h"
#include "core/widgets/pending_record_list.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "core/widgets/row_cursor.h"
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
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>

namespace corvanta {

namespace {

// About four cards or eight table rows.
constexpr int kListMinimumHeight = 320;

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
    , _cursor(new RowCursor([this] { return int(_provider->items().size()); },
                            [this](int row) { openRow(row); }, this))
{
    setObjectName(QStringLiteral("purchasesScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _provider->setOutbox(app.database, app.syncEngine);
    build();
    connect(_provider, &PurchasesProvider::changed, _cursor, &RowCursor::resetActiveRow);
    connect(_provider, &PurchasesProvider::changed, this, &PurchasesScreen::render);
    bindKeys();
    connect(_cursor, &RowCursor::activeRowChanged, this, &PurchasesScreen::bindKeys);
    // Back ends the choosing of purchases to pay before it leaves the page.
    new BackInterceptor(this, [this] {
        if (!_provider->selecting())
            return false;
        _provider->cancelSelecting();
        return true;
    });
    followStoreSwitches(this, app.appState, [this] { followStore(); });
}

void PurchasesScreen::bindKeys()
{
    const RowActions rows = _cursor->rowActions();
    PageActionMap map{{PageActionKind::rowDown, rows.rowDown},
                      {PageActionKind::rowUp, rows.rowUp},
                      {PageActionKind::rowOpen, rows.rowOpen}};
    if (mayPay())
        map[PageActionKind::newItem] = [this] { _router.go(QStringLiteral("/purchases/new")); };
    if (_keys)
        _keys->setActions(std::move(map));
    else
        _keys = new PageActionBinding(std::move(map), this);
}

void PurchasesScreen::build()
{
    const Translator &translator = *_app.translator;

    auto *actions = new QWidget;
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    if (_provider->canSeeStats()) {
        const QString label = translator.tr(QStringLiteral("nav.suppliers"));
        auto *suppliers = new QPushButton(window()->width() >= 640 ? label : QString());
        suppliers->setObjectName(QStringLiteral("purchasesSuppliers"));
        suppliers->setProperty("variant", QStringLiteral("outlined"));
        suppliers->setIcon(glyphIcon(AppIcons::localShipping, QColor(AppColors::text), 18));
        suppliers->setAccessibleName(label);
        suppliers->setToolTip(label);
        connect(suppliers, &QPushButton::clicked, this,
                [this] { ReturnToNavigation::goWithReturn(_router, u"/suppliers"); });
        actionRow->addWidget(suppliers);
    }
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
    auto *page = new QWidget;
    page->setProperty("surface", QStringLiteral("page"));
    // The page fills the window and its list scrolls; where the header, figures, filters and
    // unsent purchases leave the list too little room (a phone), the page scrolls instead.
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    _content = scroll;
    layout()->addWidget(_content);
    _column = new QVBoxLayout(page);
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
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(_list->tableView()),
                                    static_cast<QAbstractItemView *>(_list->cardView())})
        new ItemLongPress(view, [this](const QModelIndex &index) { longPressRow(index.row()); });
    _list->setRowCursor(_cursor);
    // It takes what is left of the window, never under a few rows.
    _list->setMinimumHeight(kListMinimumHeight);
    _column->addWidget(_list, 1);
    _pages = new PaginationBar(translator);
    connect(_pages, &PaginationBar::pageChangeRequested, _provider, &PurchasesProvider::setPage);
    _column->addWidget(_pages);

    render();
}

void PurchasesScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Named on the button where there is room, by its icon alone on a phone.
    if (auto *suppliers = findChild<QPushButton *>(QStringLiteral("purchasesSuppliers")))
        suppliers->setText(window()->width() >= 640 ? suppliers->accessibleName() : QString());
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
    // has them or the user throws them away.
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const bool mayAct = mayPay();
    auto item = [this, &translator, &format, mayAct](const OutboxData &row) -> QWidget * {
        const JsonObject payload = row.payload();
        const QString vendor = payload.value(QStringLiteral("vendorName")).toString();
        auto *line = new QWidget;
        auto *column = new QVBoxLayout(line);
        column->setContentsMargins(12, 8, 12, 8);
        auto *layout = new QHBoxLayout;
        column->addLayout(layout);
        auto *name = new QLabel(
            vendor.isEmpty() ? translator.tr(QStringLiteral("purchases.unknownVendor")) : vendor);
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        layout->addWidget(name, 1);
        layout->addWidget(new QLabel(formatMoney(row.totalAmount, format)));
        layout->addWidget(new PendingChip(translator, row.status));
        if (mayAct && row.status == OutboxStatus::failed) {
            // On a line of their own: beside the name they leave a phone no room for it.
            auto *actions = new QHBoxLayout;
            actions->addStretch(1);
            column->addLayout(actions);
            const qint64 id = row.id;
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
    auto *pending = new PendingRecordList(QStringLiteral("purchase"), item, nullptr, _app.database,
                                          _app.auth->activeStoreId());
    pending->setObjectName(QStringLiteral("purchasesPending"));
    return pending;
}

QCoro::Task<> PurchasesScreen::discardPending(qint64 rowId)
{
    QPointer self(this);
    const Translator &translator = *_app.translator;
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
        const bool discarded = co_await provider->discardFailed(rowId);
        if (self && !discarded)
            AppToast::info(this, translator.tr(QStringLiteral("purchases.discardPendingGone")));
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("purchases: discard"));
        if (self)
            AppToast::error(this, translator.tr(QStringLiteral("common.error")));
    }
}

bool PurchasesScreen::mayPay() const
{
    return mayRecordPurchases(_app);
}

void PurchasesScreen::followStore()
{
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
        if (owed) {
            options.tone = value > 0 ? StatTone::rose : StatTone::emerald;
            options.tintValue = true;
            options.tag = translator.tr(value > 0 ? QStringLiteral("suppliers.badgeToPay")
                                                  : QStringLiteral("customers.badgeAllClear"));
            // What is owed is owed to suppliers: the card opens their book.
            options.hint = translator.tr(QStringLiteral("purchases.outstandingDesc"));
            options.onTap = [this] { ReturnToNavigation::goWithReturn(_router, u"/suppliers"); };
        } else {
            options.hint = formatNumber(double(summary ? summary->count : 0), *_app.format) + u' ' +
                           translator.tr(QStringLiteral("purchases.entries"));
        }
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
    // A picked range names itself on its own pill: a phone has no room for one more row.
    const bool custom = _provider->preset() == u"custom";
    QPushButton *customPill = choiceButton(
        QStringLiteral("preset_custom"),
        custom ? customRangeText() : translator.tr(QStringLiteral("purchases.preset.custom")),
        custom);
    connect(customPill, &QPushButton::clicked, this, [this] { pickCustomRange(); });
    _filters->layout()->addWidget(customPill);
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

std::optional<DateRange> PurchasesScreen::customRange() const
{
    const QDate from = QDate::fromString(_provider->customFrom(), Qt::ISODate);
    const QDate to = QDate::fromString(_provider->customTo(), Qt::ISODate);
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    return DateRange{from, to};
}

QString PurchasesScreen::customRangeText() const
{
    const std::optional<DateRange> range = customRange();
    if (!range)
        return _app.translator->tr(QStringLiteral("sales.date"));
    const QLocale locale(_app.format->language);
    const QString pattern = QStringLiteral("d MMM yyyy");
    return locale.toString(range->start, pattern) + QStringLiteral(" – ") +
           locale.toString(range->end, pattern);
}

QCoro::Task<> PurchasesScreen::pickCustomRange()
{
    QPointer self(this);
    PurchasesProvider *provider = _provider;
    const std::optional<DateRange> initial = customRange();
    const std::optional<DateRange> picked =
        co_await showAppDateRangePicker(*_app.translator, *_app.clock, this, initial);
    if (!self || !picked)
        co_return;
    provider->applyCustomRange(picked->start.toString(Qt::ISODate),
                               picked->end.toString(Qt::ISODate));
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
    _bodyState = makeLoadStateWidget(
        translator, {.loading = !_provider->loaded() && _provider->loading(),
                     .failed = empty && _provider->error(),
                     .errorText = _provider->error(),
                     .onRetry = [this] { _provider->fetch(); },
                     .empty = empty && _provider->loaded(),
                     .emptyText = translator.tr(QStringLiteral("purchases.empty"))});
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
    ReturnToNavigation::goWithReturn(_router, QString(QStringLiteral("/purchases/") + purchase.id));
}

void PurchasesScreen::longPressRow(int row)
{
    if (row < 0 || row >= _provider->items().size() || _provider->selecting() || !mayPay())
        return;
    const StockPurchase &purchase = _provider->items().at(row);
    if (purchase.outstanding() > 0)
        _provider->startSelecting(purchase.id);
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
