#include "features/purchases/screens/suppliers_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/network/api_client.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/theme/app_icons.h"
#include "core/utils/money_format.h"
#include "core/widgets/app_table_column.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "core/widgets/row_cursor.h"
#include "core/widgets/search_field.h"
#include "core/widgets/stat_card.h"
#include "features/purchases/providers/supplier_book_provider.h"
#include "features/purchases/utils/purchase_access.h"
#include "features/purchases/widgets/purchase_rows.h"
#include "features/purchases/widgets/supplier_form_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace corvanta {

SuppliersScreen::SuppliersScreen(AppContext &app, Router &router, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _book(new SupplierBookProvider(*app.api, *app.translator, this))
    , _rows(new QStandardItemModel(this))
    , _cursor(new RowCursor([this] { return _rows->rowCount(); }, [this](int row) { openRow(row); },
                            this))
{
    setObjectName(QStringLiteral("suppliersScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    build();
    // The rows shown change with every load and every search.
    connect(_book, &SupplierBookProvider::changed, _cursor, &RowCursor::resetActiveRow);
    connect(_book, &SupplierBookProvider::changed, this, &SuppliersScreen::render);
    bindKeys();
    connect(_cursor, &RowCursor::activeRowChanged, this, &SuppliersScreen::bindKeys);
    followStoreSwitches(this, app.appState, [this] { followStore(); });
    _book->load();
}

void SuppliersScreen::bindKeys()
{
    const RowActions rows = _cursor->rowActions();
    PageActionMap map{{PageActionKind::rowDown, rows.rowDown},
                      {PageActionKind::rowUp, rows.rowUp},
                      {PageActionKind::rowOpen, rows.rowOpen}};
    if (mayRecordPurchases(_app))
        map[PageActionKind::newItem] = [this] { addSupplier(); };
    if (_keys)
        _keys->setActions(std::move(map));
    else
        _keys = new PageActionBinding(std::move(map), this);
}

void SuppliersScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &SuppliersScreen::build, Qt::QueuedConnection);
}

void SuppliersScreen::followStore()
{
    _book->resetForStoreSwitch();
}

void SuppliersScreen::build()
{
    delete _content;
    _bodyState = nullptr;
    const Translator &translator = *_app.translator;
    _content = new QWidget;
    _content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout()->addWidget(_content);
    _column = new QVBoxLayout(_content);
    _column->setContentsMargins(24, 16, 24, 16);
    _column->setSpacing(12);

    QPushButton *add = nullptr;
    if (mayRecordPurchases(_app)) {
        add = new QPushButton(translator.tr(QStringLiteral("suppliers.add")));
        add->setObjectName(QStringLiteral("suppliersAdd"));
        connect(add, &QPushButton::clicked, this, [this] { addSupplier(); });
    }
    PageHeader::Options header;
    header.title = translator.tr(QStringLiteral("suppliers.title"));
    header.subtitle = translator.tr(QStringLiteral("suppliers.subtitle"));
    header.actions = add;
    header.onRefresh = [this] { return _book->load(); };
    _column->addWidget(new PageHeader(translator, _app.api->cache(), header));

    _stats = new QWidget;
    _stats->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *stats = new QGridLayout(_stats);
    stats->setContentsMargins(0, 0, 0, 0);
    _column->addWidget(_stats);

    SearchField::Options searchOptions;
    searchOptions.initialValue = _book->search();
    searchOptions.hint = translator.tr(QStringLiteral("suppliers.search"));
    auto *search = new SearchField(translator, searchOptions);
    search->setObjectName(QStringLiteral("suppliersSearch"));
    connect(search, &SearchField::changed, _book, &SupplierBookProvider::setSearch);
    _column->addWidget(search);

    const auto label = [&translator](const char *key) {
        return translator.tr(QString::fromLatin1(key));
    };
    _list =
        new ResponsiveTableOrCards(_rows, {.columns = {{label("suppliers.name"), 3, false},
                                                       {label("suppliers.phone"), 2, false},
                                                       {label("suppliers.tabPurchases"), 1, true},
                                                       {label("suppliers.totalPurchased"), 2, true},
                                                       {label("purchases.colPaid"), 2, true},
                                                       {label("suppliers.outstanding"), 2, true}},
                                           .breakpoint = 1024,
                                           .cardDelegate = new PurchaseCardDelegate(_content)});
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(_list->tableView()),
                                    static_cast<QAbstractItemView *>(_list->cardView())})
        connect(view, &QAbstractItemView::clicked, this,
                [this](const QModelIndex &index) { openRow(index.row()); });
    _list->setRowCursor(_cursor);
    _column->addWidget(_list, 1);
    render();
}

void SuppliersScreen::render()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    qDeleteAll(_stats->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    auto *grid = static_cast<QGridLayout *>(_stats->layout());
    const auto stat = [&](int at, const char *name, const char *label, const QString &value,
                          char16_t icon, StatTone tone) {
        StatCard::Options options;
        options.icon = icon;
        options.tone = tone;
        options.label = translator.tr(QString::fromLatin1(label));
        options.value = value;
        auto *card = new StatCard(options);
        card->setObjectName(QString::fromLatin1(name));
        grid->addWidget(card, 0, at);
    };
    stat(0, "statSuppliers", "suppliers.count", formatNumber(_book->supplierCount(), format),
         AppIcons::localShipping, StatTone::blue);
    stat(1, "statOwed", "suppliers.totalOwed", formatMoney(_book->totalOwed(), format),
         AppIcons::payments, StatTone::rose);
    stat(2, "statWithDue", "suppliers.withDue", formatNumber(_book->suppliersWithDue(), format),
         AppIcons::warningAmber, StatTone::amber);

    _rows->clear();
    for (const Supplier &supplier : _book->visible()) {
        const bool owes = supplier.outstanding > 0.005;
        const QString texts[] = {supplier.name,
                                 supplier.phone.value_or(QString()),
                                 formatNumber(double(supplier.purchaseCount), format),
                                 formatMoney(supplier.totalPurchased, format),
                                 formatMoney(supplier.totalPaid, format),
                                 formatMoney(supplier.outstanding, format)};
        QList<QStandardItem *> row;
        for (const QString &text : texts) {
            auto *item = new QStandardItem(text);
            item->setData(supplier.id, kPurchaseIdRole);
            item->setData(owes ? QStringLiteral("UNPAID") : QStringLiteral("PAID"),
                          kPurchaseStatusRole);
            row.append(item);
        }
        _rows->appendRow(row);
    }

    delete _bodyState;
    _bodyState = nullptr;
    _bodyState = makeLoadStateWidget(
        translator, {.loading = _book->loading() && _book->suppliers().isEmpty(),
                     .failed = _book->error().has_value(),
                     .errorText = _book->error(),
                     .onRetry = [this] { _book->retry(); },
                     .empty = _rows->rowCount() == 0,
                     .emptyText = translator.tr(QStringLiteral("suppliers.empty"))});
    _list->setVisible(!_bodyState);
    if (_bodyState) {
        _bodyState->setObjectName(QStringLiteral("suppliersBodyState"));
        _column->insertWidget(_column->indexOf(_list), _bodyState, 1);
    }
}

void SuppliersScreen::openRow(int row)
{
    const QModelIndex index = _rows->index(row, 0);
    if (!index.isValid())
        return;
    const QString target = QStringLiteral("/suppliers/") + index.data(kPurchaseIdRole).toString();
    ReturnToNavigation::goWithReturn(_router, target);
}

QCoro::Task<> SuppliersScreen::addSupplier()
{
    QPointer self(this);
    const std::optional<Supplier> none;
    const std::optional<Supplier> added = co_await SupplierFormDialog::show(this, _app, none);
    if (!self || !added)
        co_return;
    const QString target = QStringLiteral("/suppliers/") + added->id;
    _router.go(target);
}

} // namespace corvanta
