#include "features/purchases/screens/supplier_detail_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/platform/url_launcher.h"
#include "core/providers/auth_provider.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/theme/app_icons.h"
#include "core/utils/money.h"
#include "core/utils/money_format.h"
#include "core/utils/shop_time.h"
#include "core/utils/whatsapp.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/stat_card.h"
#include "core/widgets/window_size.h"
#include "features/purchases/utils/purchase_access.h"
#include "features/purchases/utils/tel_link.h"
#include "features/purchases/widgets/bulk_pay_sheet.h"
#include "features/purchases/widgets/purchase_status_badge.h"
#include "features/purchases/widgets/supplier_form_dialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QLabel *wrappedText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QFrame *supplierPanel()
{
    auto *frame = new QFrame;
    frame->setProperty("purchaseCard", true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    return frame;
}

} // namespace

SupplierDetailScreen::SupplierDetailScreen(AppContext &app, Router &router, QString supplierId,
                                           QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _supplierId(std::move(supplierId))
    , _api(*app.api)
{
    setObjectName(QStringLiteral("supplierDetailScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    followStoreSwitches(this, app.appState, [this] { followStore(); });
    // The contact buttons differ between a desk and a phone.
    _windowSize = new WindowSize(this, [this](QSize size) {
        if ((size.width() >= Breakpoints::wide) != _wide)
            QMetaObject::invokeMethod(this, &SupplierDetailScreen::build, Qt::QueuedConnection);
    });
    build();
    load();
}

void SupplierDetailScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &SupplierDetailScreen::build, Qt::QueuedConnection);
}

void SupplierDetailScreen::followStore()
{
    // Nothing of the old store may stay on show or be paid.
    _supplier.reset();
    _due.clear();
    _history.clear();
    _products.reset();
    _selected.clear();
    _selectedProducts.clear();
    _loading = true;
    build();
    load();
}

QCoro::Task<> SupplierDetailScreen::load()
{
    QPointer self(this);
    co_await loadSupplier();
    if (!self || !_supplier)
        co_return;
    co_await loadDue();
}

QCoro::Task<> SupplierDetailScreen::loadSupplier()
{
    QPointer self(this);
    const int generation = ++_supplierGeneration;
    try {
        const QString id = _supplierId;
        Supplier supplier = co_await _api.getSupplier(id);
        if (!self || generation != _supplierGeneration)
            co_return;
        _supplier = std::move(supplier);
        _error.reset();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("suppliers: detail"));
        if (!self || generation != _supplierGeneration)
            co_return;
        if (!_supplier)
            _error = writeErrorMessage(*_app.translator, failure,
                                       _app.translator->tr(QStringLiteral("common.error")));
    }
    _loading = false;
    build();
}

QCoro::Task<> SupplierDetailScreen::loadDue()
{
    QPointer self(this);
    const int generation = ++_dueGeneration;
    _dueLoading = true;
    PurchaseQuery query;
    query.supplierId = _supplierId;
    query.due = true;
    query.limit = 100;
    try {
        Paginated<StockPurchase> page = co_await _api.getPurchases(query);
        if (!self || generation != _dueGeneration)
            co_return;
        _due = std::move(page.items);
        // A purchase no longer due cannot stay chosen.
        _selected.removeIf([this](const auto &entry) {
            return std::none_of(_due.begin(), _due.end(), [&entry](const StockPurchase &each) {
                return each.id == entry.first;
            });
        });
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("suppliers: due"));
        if (!self || generation != _dueGeneration)
            co_return;
    }
    _dueLoading = false;
    build();
}

QCoro::Task<> SupplierDetailScreen::loadHistory(int page)
{
    QPointer self(this);
    const int generation = ++_historyGeneration;
    PurchaseQuery query;
    query.supplierId = _supplierId;
    query.page = page;
    try {
        Paginated<StockPurchase> answer = co_await _api.getPurchases(query);
        if (!self || generation != _historyGeneration)
            co_return;
        _history = std::move(answer.items);
        _historyPage = page;
        _historyPages = int(answer.totalPages);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("suppliers: history"));
        if (!self || generation != _historyGeneration)
            co_return;
    }
    build();
}

QCoro::Task<> SupplierDetailScreen::loadProducts()
{
    QPointer self(this);
    const int generation = ++_productsGeneration;
    try {
        const QString id = _supplierId;
        QList<SupplierProduct> products = co_await _api.getSupplierProducts(id);
        if (!self || generation != _productsGeneration)
            co_return;
        std::stable_sort(products.begin(), products.end(), [](const auto &a, const auto &b) {
            return a.timesBought != b.timesBought ? a.timesBought > b.timesBought
                                                  : a.lastPurchasedAt > b.lastPurchasedAt;
        });
        _products = std::move(products);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("suppliers: products"));
        if (!self || generation != _productsGeneration)
            co_return;
    }
    build();
}

void SupplierDetailScreen::showTab(const QString &tab)
{
    _tab = tab;
    if (tab == u"purchases")
        loadHistory(_historyPage);
    else if (tab == u"products")
        loadProducts();
    else
        loadDue();
    build();
}

double SupplierDetailScreen::selectedTotal() const
{
    double sum = 0;
    for (const auto &entry : _selected)
        sum += entry.second;
    return toMoney(sum);
}

void SupplierDetailScreen::build()
{
    delete _content;
    _wide = _windowSize->width() >= Breakpoints::wide;
    const Translator &translator = *_app.translator;
    _content = _supplier ? nullptr
                         : makeLoadStateWidget(translator, {.loading = _loading,
                                                            .failed = true,
                                                            .errorText = _error,
                                                            .onRetry = [this] { load(); }});
    if (!_content)
        _content = buildPage();
    layout()->addWidget(_content);
}

QWidget *SupplierDetailScreen::buildPage()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const Supplier &supplier = *_supplier;
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    page->setProperty("surface", QStringLiteral("page"));
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    page->setMaximumWidth(896 + 48);
    scroll->setWidget(page);
    scroll->setAlignment(Qt::AlignHCenter);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(14);

    auto *actions = new QWidget;
    // Four buttons do not fit across a phone: there they wrap.
    QLayout *actionRow =
        _wide ? static_cast<QLayout *>(new QHBoxLayout(actions)) : new FlowLayout(actions, 8);
    actionRow->setContentsMargins(0, 0, 0, 0);
    const QString phone = supplier.phone.value_or(QString()).trimmed();
    if (!phone.isEmpty())
        addContactButtons(*actionRow, phone);
    else if (mayRecordPurchases(_app)) {
        auto *addPhone = new QPushButton(translator.tr(QStringLiteral("suppliers.addPhone")));
        addPhone->setObjectName(QStringLiteral("supplierAddPhone"));
        addPhone->setProperty("variant", QStringLiteral("outlined"));
        connect(addPhone, &QPushButton::clicked, this, [this] { edit(); });
        actionRow->addWidget(addPhone);
    }
    if (mayRecordPurchases(_app)) {
        auto *editButton = new QPushButton(translator.tr(QStringLiteral("common.edit")));
        editButton->setObjectName(QStringLiteral("supplierEdit"));
        editButton->setProperty("variant", QStringLiteral("outlined"));
        connect(editButton, &QPushButton::clicked, this, [this] { edit(); });
        actionRow->addWidget(editButton);
        auto *buy = new QPushButton(translator.tr(QStringLiteral("purchases.newPurchase")));
        buy->setObjectName(QStringLiteral("supplierNewPurchase"));
        connect(buy, &QPushButton::clicked, this, [this] {
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("supplier"), _supplier->name);
            const QString target =
                QStringLiteral("/purchases/new?") + query.toString(QUrl::FullyEncoded);
            ReturnToNavigation::goWithReturn(_router, target);
        });
        actionRow->addWidget(buy);
    }
    PageHeader::Options header;
    header.title = supplier.name;
    header.subtitle = supplier.phone.value_or(QString());
    header.backTo = QStringLiteral("/suppliers");
    header.actions = actions;
    header.onRefresh = [this] { return load(); };
    auto *pageHeader = new PageHeader(translator, _app.api->cache(), header);
    connect(pageHeader, &PageHeader::backRequested, this,
            [this](const QString &fallback) { ReturnToNavigation::goBackOr(_router, fallback); });
    column->addWidget(pageHeader);

    auto *figures = new QWidget;
    figures->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *grid = new QGridLayout(figures);
    grid->setContentsMargins(0, 0, 0, 0);
    const int columns = window()->width() >= 768 ? 4 : 2;
    int at = 0;
    const auto figure = [&](const char *name, const char *label, const QString &value,
                            char16_t icon, StatTone tone) {
        StatCard::Options options;
        options.icon = icon;
        options.tone = tone;
        options.label = translator.tr(QString::fromLatin1(label));
        options.value = value;
        auto *card = new StatCard(options);
        card->setObjectName(QString::fromLatin1(name));
        grid->addWidget(card, at / columns, at % columns);
        ++at;
    };
    figure("supplierOutstanding", "suppliers.outstanding",
           formatTotal(supplier.outstanding, format), AppIcons::payments,
           supplier.outstanding > 0.005 ? StatTone::rose : StatTone::slate);
    figure("supplierTotal", "suppliers.totalPurchased",
           formatTotal(supplier.totalPurchased, format), AppIcons::receiptLong, StatTone::blue);
    figure("supplierPaid", "purchases.paid", formatTotal(supplier.totalPaid, format),
           AppIcons::checkCircle, StatTone::emerald);
    figure("supplierCount", "suppliers.tabPurchases",
           formatNumber(double(supplier.purchaseCount), format), AppIcons::shoppingCart,
           StatTone::violet);
    column->addWidget(figures);
    if (supplier.notes && !supplier.notes->trimmed().isEmpty()) {
        QLabel *notes = wrappedText(*supplier.notes);
        notes->setObjectName(QStringLiteral("supplierNotes"));
        notes->setProperty("muted", true);
        column->addWidget(notes);
    }

    auto *tabs = new QHBoxLayout;
    for (const auto &[code, key] :
         {std::pair{"due", "suppliers.tabDue"}, std::pair{"purchases", "suppliers.tabPurchases"},
          std::pair{"products", "suppliers.tabProducts"}}) {
        const QString tab = QString::fromLatin1(code);
        auto *button = new QPushButton(translator.tr(QString::fromLatin1(key)));
        button->setObjectName(QStringLiteral("supplierTab_") + tab);
        button->setProperty("variant", QStringLiteral("choice"));
        button->setCheckable(true);
        button->setChecked(_tab == tab);
        connect(button, &QPushButton::clicked, this, [this, tab] { showTab(tab); });
        tabs->addWidget(button, 1);
    }
    column->addLayout(tabs);
    column->addWidget(_tab == u"purchases"  ? historyTab()
                      : _tab == u"products" ? productsTab()
                                            : dueTab());
    column->addStretch();
    return scroll;
}

void SupplierDetailScreen::addContactButtons(QLayout &row, const QString &phone)
{
    const Translator &translator = *_app.translator;
    // A desk has no phone line to dial from: the number goes to the clipboard instead.
    if (_wide) {
        auto *copy = new QPushButton(phone);
        copy->setObjectName(QStringLiteral("supplierCopyPhone"));
        copy->setProperty("variant", QStringLiteral("outlined"));
        copy->setLayoutDirection(Qt::LeftToRight);
        copy->setToolTip(translator.tr(QStringLiteral("pay.copyNumber")));
        connect(copy, &QPushButton::clicked, this, [this, phone] {
            QGuiApplication::clipboard()->setText(phone);
            AppToast::success(this, _app.translator->tr(QStringLiteral("pay.copied")));
        });
        row.addWidget(copy);
    } else if (const std::optional<QUrl> tel = telLink(phone)) {
        auto *call = new QPushButton(translator.tr(QStringLiteral("suppliers.call")));
        call->setObjectName(QStringLiteral("supplierCall"));
        call->setProperty("variant", QStringLiteral("outlined"));
        const QUrl url = *tel;
        connect(call, &QPushButton::clicked, this, [this, url] {
            if (_app.urlLauncher)
                _app.urlLauncher->openUrl(url);
        });
        row.addWidget(call);
    }
    auto *chat = new QPushButton(translator.tr(QStringLiteral("suppliers.whatsapp")));
    chat->setObjectName(QStringLiteral("supplierWhatsApp"));
    chat->setProperty("variant", QStringLiteral("outlined"));
    connect(chat, &QPushButton::clicked, this, [this, phone] {
        const std::optional<UserInfo> &user = _app.auth->user();
        const std::optional<QString> country = user ? user->country : std::nullopt;
        openWhatsApp(_app.urlLauncher, country, QString(), phone);
    });
    row.addWidget(chat);
}

QWidget *SupplierDetailScreen::purchaseRow(const StockPurchase &purchase, bool selectable)
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    auto *row = new QWidget;
    auto *line = new QGridLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    int at = 0;
    if (selectable) {
        auto *check = new QCheckBox;
        check->setObjectName(QStringLiteral("dueSelect_") + purchase.id);
        check->setChecked(std::any_of(_selected.begin(), _selected.end(), [&](const auto &entry) {
            return entry.first == purchase.id;
        }));
        check->setEnabled(!_paying);
        const QString id = purchase.id;
        const double owed = purchase.outstanding();
        connect(check, &QCheckBox::toggled, this, [this, id, owed](bool on) {
            _selected.removeIf([&id](const auto &entry) { return entry.first == id; });
            if (on)
                _selected.append({id, owed});
            QMetaObject::invokeMethod(this, &SupplierDetailScreen::build, Qt::QueuedConnection);
        });
        line->addWidget(check, 0, at++, 2, 1);
    }
    const std::optional<Instant> date = parseShopTimestamp(purchase.purchaseDate);
    QString title = date ? formatShopDateOnly(*date, format.language) : purchase.purchaseDate;
    if (purchase.invoiceNumber && !purchase.invoiceNumber->isEmpty())
        title += QStringLiteral(" · ") + *purchase.invoiceNumber;
    line->addWidget(wrappedText(title), 0, at);
    auto *open = new QPushButton(formatMoney(purchase.totalAmount, format));
    open->setObjectName(QStringLiteral("supplierPurchase_") + purchase.id);
    open->setProperty("variant", QStringLiteral("text"));
    const QString target = QStringLiteral("/purchases/") + purchase.id;
    connect(open, &QPushButton::clicked, this,
            [this, target] { ReturnToNavigation::goWithReturn(_router, target); });
    line->addWidget(open, 0, at + 1, Qt::AlignTrailing);
    line->addWidget(purchaseStatusBadge(translator, purchase.paymentStatus), 1, at);
    if (purchase.outstanding() > 0.005) {
        QLabel *owed = wrappedText(translator.tr(QStringLiteral("purchases.due")) + u' ' +
                                   formatMoney(purchase.outstanding(), format));
        owed->setProperty("movement", QStringLiteral("out"));
        line->addWidget(owed, 1, at + 1, Qt::AlignTrailing);
    }
    line->setColumnStretch(at, 1);
    return row;
}

QWidget *SupplierDetailScreen::dueTab()
{
    const Translator &translator = *_app.translator;
    QFrame *frame = supplierPanel();
    if (_dueLoading && _due.isEmpty()) {
        frame->layout()->addWidget(new PageLoader(translator, {}));
        return frame;
    }
    if (_due.isEmpty()) {
        frame->layout()->addWidget(wrappedText(translator.tr(QStringLiteral("suppliers.noDue"))));
        return frame;
    }
    const bool mayPay = mayRecordPurchases(_app);
    for (const StockPurchase &purchase : _due)
        frame->layout()->addWidget(purchaseRow(purchase, mayPay));
    if (mayPay) {
        auto *pay = new QPushButton(translator.trParams(
            QStringLiteral("suppliers.paySelected"),
            {{QStringLiteral("count"), formatNumber(_selected.size(), *_app.format)},
             {QStringLiteral("amount"), formatMoney(selectedTotal(), *_app.format)}}));
        pay->setObjectName(QStringLiteral("supplierPayDue"));
        // Off until the reload after a payment has finished: nothing is paid twice.
        pay->setEnabled(!_selected.isEmpty() && !_paying && !_dueLoading);
        connect(pay, &QPushButton::clicked, this, [this] { payDue(); });
        frame->layout()->addWidget(pay);
    }
    return frame;
}

QWidget *SupplierDetailScreen::historyTab()
{
    QFrame *frame = supplierPanel();
    if (_history.isEmpty())
        frame->layout()->addWidget(
            wrappedText(_app.translator->tr(QStringLiteral("purchases.empty"))));
    for (const StockPurchase &purchase : _history)
        frame->layout()->addWidget(purchaseRow(purchase, false));
    auto *pages = new PaginationBar(*_app.translator);
    pages->setPages(_historyPage, _historyPages);
    connect(pages, &PaginationBar::pageChangeRequested, this,
            [this](int page) { loadHistory(page); });
    frame->layout()->addWidget(pages);
    return frame;
}

QWidget *SupplierDetailScreen::productsTab()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    QFrame *frame = supplierPanel();
    if (!_products) {
        frame->layout()->addWidget(new PageLoader(translator, {}));
        return frame;
    }
    if (_products->isEmpty())
        frame->layout()->addWidget(wrappedText(translator.tr(QStringLiteral("common.noData"))));
    for (const SupplierProduct &product : *_products) {
        auto *check = new QCheckBox(product.productName + QStringLiteral(" · ") +
                                    translator.tr(QStringLiteral("purchases.cost")) + u' ' +
                                    formatMoney(product.lastUnitCost, format));
        check->setObjectName(QStringLiteral("supplierProduct_") + product.productId);
        check->setChecked(_selectedProducts.contains(product.productId));
        const QString id = product.productId;
        connect(check, &QCheckBox::toggled, this, [this, id](bool on) {
            _selectedProducts.removeAll(id);
            if (on)
                _selectedProducts.append(id);
        });
        frame->layout()->addWidget(check);
    }
    if (mayRecordPurchases(_app)) {
        auto *buy = new QPushButton(translator.tr(QStringLiteral("suppliers.buyAgain")));
        buy->setObjectName(QStringLiteral("supplierBuyAgain"));
        connect(buy, &QPushButton::clicked, this, [this] {
            if (_selectedProducts.isEmpty())
                return;
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("supplier"), _supplier->name);
            query.addQueryItem(QStringLiteral("productIds"), _selectedProducts.join(u','));
            const QString target =
                QStringLiteral("/purchases/new?") + query.toString(QUrl::FullyEncoded);
            ReturnToNavigation::goWithReturn(_router, target);
        });
        frame->layout()->addWidget(buy);
    }
    return frame;
}

QCoro::Task<> SupplierDetailScreen::payDue()
{
    if (_selected.isEmpty() || _paying)
        co_return;
    QPointer self(this);
    const int count = int(_selected.size());
    const double total = selectedTotal();
    const std::optional<QString> method = co_await showBulkPaySheet(this, _app, count, total);
    if (!self || !method)
        co_return;
    QStringList ids;
    for (const auto &entry : _selected)
        ids.append(entry.first);
    _paying = true;
    build();
    const Translator &translator = *_app.translator;
    try {
        const QString code = *method;
        const BulkPayResult result = co_await _api.bulkPay(code, ids);
        if (!self)
            co_return;
        AppToast::success(
            this, translator.trParams(
                      QStringLiteral("purchases.bulkPaid"),
                      {{QStringLiteral("count"), formatNumber(result.paidCount, *_app.format)},
                       {QStringLiteral("amount"), formatMoney(result.totalPaid, *_app.format)}}));
        _selected.clear();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("suppliers: pay"));
        if (!self)
            co_return;
        AppToast::error(this, writeErrorMessage(translator, failure,
                                                translator.tr(QStringLiteral("common.error"))));
    }
    // The due list is read again before anything more can be paid.
    co_await load();
    if (!self)
        co_return;
    _paying = false;
    build();
}

QCoro::Task<> SupplierDetailScreen::edit()
{
    QPointer self(this);
    const std::optional<Supplier> saved = co_await SupplierFormDialog::show(this, _app, _supplier);
    if (!self || !saved)
        co_return;
    _supplier = *saved;
    build();
}

} // namespace corvanta
