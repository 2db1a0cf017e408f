#include "features/purchases/screens/supplier_detail_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/platform/url_launcher.h"
#include "core/platform/whatsapp.h"
#include "core/providers/auth_provider.h"
#include "core/providers/store_switch.h"
#include "core/router/return_to_navigation.h"
#include "core/router/route_location.h"
#include "core/router/router.h"
#include "core/shop/money.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/page_loader.h"
#include "core/widgets/pagination_bar.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/search_field.h"
#include "core/widgets/window_size.h"
#include "features/purchases/utils/purchase_access.h"
#include "features/purchases/utils/tel_link.h"
#include "features/purchases/widgets/bulk_pay_sheet.h"
#include "features/purchases/widgets/supplier_detail_parts.h"
#include "features/purchases/widgets/supplier_form_dialog.h"
#include "features/purchases/widgets/supplier_letter_tile.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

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
    _productQuery.clear();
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
    // The open tab's list is read again too.
    if (!self)
        co_return;
    const int page = _historyPage;
    if (_tab == u"purchases")
        co_await loadHistory(page);
    else if (_tab == u"products")
        co_await loadProducts();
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
        _due.clear();
        // A purchase paid meanwhile may still come with the due ones.
        std::copy_if(page.items.begin(), page.items.end(), std::back_inserter(_due),
                     [](const StockPurchase &each) { return each.outstanding() > 0; });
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
    query.limit = 20;
    _historyLoading = true;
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
    _historyLoading = false;
    build();
}

QCoro::Task<> SupplierDetailScreen::loadProducts()
{
    QPointer self(this);
    const int generation = ++_productsGeneration;
    _productsLoading = true;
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
    _productsLoading = false;
    build();
}

void SupplierDetailScreen::showTab(const QString &tab)
{
    if (tab != _tab)
        _productQuery.clear();
    _tab = tab;
    if (tab == u"purchases")
        loadHistory(_historyPage);
    else if (tab == u"products" && !_products)
        loadProducts();
    else if (tab == u"due")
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
    // The page is drawn afresh on every change: it keeps the place it was scrolled to.
    const int scrolled = _scroll ? _scroll->verticalScrollBar()->value() : 0;
    delete _content;
    _scroll = nullptr;
    _productRows = nullptr;
    _wide = _windowSize->width() >= Breakpoints::wide;
    const Translator &translator = *_app.translator;
    _content = _supplier ? nullptr
                         : makeLoadStateWidget(translator, {.loading = _loading,
                                                            .failed = true,
                                                            .errorText = _error,
                                                            .onRetry = [this] { retry(); }});
    if (_content && !_loading)
        _content = failedPage(_content);
    if (!_content)
        _content = buildPage();
    layout()->addWidget(_content);
    if (_scroll) {
        QPointer scroll(_scroll);
        QMetaObject::invokeMethod(
            this,
            [scroll, scrolled] {
                if (scroll)
                    scroll->verticalScrollBar()->setValue(scrolled);
            },
            Qt::QueuedConnection);
    }
}

void SupplierDetailScreen::retry()
{
    _loading = true;
    build();
    load();
}

QWidget *SupplierDetailScreen::failedPage(QWidget *errorState)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    PageHeader::Options header;
    header.title = _app.translator->tr(QStringLiteral("nav.suppliers"));
    header.backTo = QStringLiteral("/suppliers");
    column->addWidget(new PageHeader(*_app.translator, _app.api->cache(), header));
    column->addWidget(errorState, 1);
    return page;
}

QWidget *SupplierDetailScreen::buildPage()
{
    auto *outer = new QWidget;
    auto *outerColumn = new QVBoxLayout(outer);
    outerColumn->setContentsMargins(0, 0, 0, 0);
    outerColumn->setSpacing(0);
    _scroll = new QScrollArea;
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    page->setProperty("surface", QStringLiteral("page"));
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    page->setMaximumWidth(1280);
    _scroll->setWidget(page);
    _scroll->setAlignment(Qt::AlignHCenter);
    outerColumn->addWidget(
        new AppRefreshIndicator(
            _app.api->cache(), [this]() -> QCoro::Task<void> { return load(); }, _scroll),
        1);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(14);
    column->addWidget(pageHeader());

    QBoxLayout *body = _wide ? static_cast<QBoxLayout *>(new QHBoxLayout)
                             : static_cast<QBoxLayout *>(new QVBoxLayout);
    body->setSpacing(16);
    body->addWidget(bookColumn(), _wide ? 5 : 0, _wide ? Qt::AlignTop : Qt::Alignment());
    auto *tabs = new QWidget;
    auto *tabsColumn = new QVBoxLayout(tabs);
    tabsColumn->setContentsMargins(0, 0, 0, 0);
    tabsColumn->setSpacing(12);
    tabsColumn->addLayout(tabStrip());
    tabsColumn->addWidget(_tab == u"purchases"  ? historyTab()
                          : _tab == u"products" ? productsTab()
                                                : dueTab());
    tabsColumn->addStretch();
    body->addWidget(tabs, _wide ? 7 : 0);
    column->addLayout(body);
    column->addStretch();
    if (QWidget *bar = bottomBar())
        outerColumn->addWidget(bar);
    return outer;
}

QWidget *SupplierDetailScreen::pageHeader()
{
    const Translator &translator = *_app.translator;
    const Supplier &supplier = *_supplier;
    auto *identity = new QWidget;
    auto *row = new QHBoxLayout(identity);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new SupplierLetterTile(supplier.name, false, 56));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new ElidedLabel(supplier.name);
    name->setObjectName(QStringLiteral("supplierName"));
    name->setProperty("textStyle", QStringLiteral("titleLarge"));
    texts->addWidget(name);
    const QString phone = supplier.phone.value_or(QString()).trimmed();
    // A number reads left to right in every language, and stands under the name's start.
    const QChar side = layoutDirection() == Qt::RightToLeft ? QChar(0x200F) : QChar(0x200E);
    auto *under = new QLabel(phone.isEmpty() ? translator.tr(QStringLiteral("nav.suppliers"))
                                             : side + QChar(0x2066) + phone + QChar(0x2069));
    under->setObjectName(QStringLiteral("supplierPhone"));
    under->setTextFormat(Qt::PlainText);
    under->setProperty("muted", true);
    texts->addWidget(under);
    row->addLayout(texts, 1);

    PageHeader::Options header;
    header.title = supplier.name;
    header.titleWidget = identity;
    header.compact = true;
    header.backTo = QStringLiteral("/suppliers");
    if (mayRecordPurchases(_app)) {
        auto *editButton = new QToolButton;
        editButton->setObjectName(QStringLiteral("supplierEdit"));
        editButton->setProperty("variant", QStringLiteral("outlined"));
        editButton->setToolTip(translator.tr(QStringLiteral("common.edit")));
        editButton->setAccessibleName(editButton->toolTip());
        editButton->setIcon(IconView::toIcon(AppIcons::edit, 18, QColor(AppColors::text)));
        connect(editButton, &QToolButton::clicked, this, [this] { edit(); });
        header.actions = editButton;
    }
    header.onRefresh = [this] { return load(); };
    auto *pageHeader = new PageHeader(translator, _app.api->cache(), header);
    connect(pageHeader, &PageHeader::backRequested, this,
            [this](const QString &fallback) { ReturnToNavigation::goBackOr(_router, fallback); });
    return pageHeader;
}

QWidget *SupplierDetailScreen::bookColumn()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const Supplier &supplier = *_supplier;
    QFrame *card = supplierPanel();
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(12);
    auto *owedCaption = new QLabel(translator.tr(QStringLiteral("suppliers.owed")).toUpper());
    owedCaption->setProperty("authFieldLabel", true);
    column->addWidget(owedCaption);
    const bool owes = supplier.outstanding > 0;
    QLabel *owed = owes ? new FittedLabel(formatTotal(supplier.outstanding, format))
                        : new QLabel(translator.tr(QStringLiteral("suppliers.settled")));
    owed->setObjectName(QStringLiteral("supplierOwed"));
    owed->setProperty("textStyle",
                      owes ? QStringLiteral("headlineLarge") : QStringLiteral("headlineSmall"));
    owed->setProperty("balance", owes ? QStringLiteral("owes") : QStringLiteral("settled"));
    column->addWidget(owed);
    auto *rule = new QFrame;
    rule->setProperty("rule", true);
    rule->setFixedHeight(1);
    column->addWidget(rule);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(12);
    figures->addWidget(supplierStat(translator.tr(QStringLiteral("suppliers.totalBought")),
                                    formatTotal(supplier.totalPurchased, format),
                                    QStringLiteral("supplierTotalBought")),
                       1);
    figures->addWidget(supplierStat(translator.tr(QStringLiteral("suppliers.totalPaid")),
                                    formatTotal(supplier.totalPaid, format),
                                    QStringLiteral("supplierTotalPaid")),
                       1);
    figures->addWidget(supplierStat(translator.tr(QStringLiteral("suppliers.tabPurchases")),
                                    formatNumber(double(supplier.purchaseCount), format),
                                    QStringLiteral("supplierPurchaseCount")),
                       1);
    column->addLayout(figures);

    auto *contacts = new QHBoxLayout;
    contacts->setSpacing(8);
    const QString phone = supplier.phone.value_or(QString()).trimmed();
    if (!phone.isEmpty()) {
        addContactButtons(*contacts, phone);
    } else if (mayRecordPurchases(_app)) {
        auto *addPhone = new QPushButton(translator.tr(QStringLiteral("suppliers.addPhone")));
        addPhone->setObjectName(QStringLiteral("supplierAddPhone"));
        addPhone->setProperty("supplierContact", QStringLiteral("grey"));
        addPhone->setIcon(IconView::toIcon(AppIcons::phone, 18, QColor(AppColors::muted)));
        connect(addPhone, &QPushButton::clicked, this, [this] { edit(); });
        contacts->addWidget(addPhone, 1);
    }
    column->addLayout(contacts);
    if (mayRecordPurchases(_app)) {
        auto *buy = new QPushButton(translator.tr(QStringLiteral("suppliers.newPurchase")));
        buy->setObjectName(QStringLiteral("supplierNewPurchase"));
        buy->setIcon(IconView::toIcon(AppIcons::add, 18, QColor(AppColors::onPrimary)));
        connect(buy, &QPushButton::clicked, this,
                [this] { ReturnToNavigation::goWithReturn(_router, newPurchaseHref({})); });
        column->addWidget(buy);
    }
    if (supplier.notes && !supplier.notes->trimmed().isEmpty()) {
        QLabel *notes = wrappedText(*supplier.notes);
        notes->setObjectName(QStringLiteral("supplierNotes"));
        notes->setProperty("supplierNotes", true);
        column->addWidget(notes);
    }
    return card;
}

QString SupplierDetailScreen::newPurchaseHref(const QStringList &productIds) const
{
    QString href =
        QStringLiteral("/purchases/new?supplier=") + encodeQueryComponent(_supplier->name);
    if (!productIds.isEmpty())
        href += QStringLiteral("&productIds=") + encodeQueryComponent(productIds.join(u','));
    return href;
}

QLayout *SupplierDetailScreen::tabStrip()
{
    const Translator &translator = *_app.translator;
    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    for (const auto &[code, key] :
         {std::pair{"due", "suppliers.tabDue"}, std::pair{"purchases", "suppliers.tabPurchases"},
          std::pair{"products", "suppliers.tabProducts"}}) {
        const QString tab = QString::fromLatin1(code);
        QString label = translator.tr(QString::fromLatin1(key));
        if (tab == u"due" && !_due.isEmpty())
            label += QStringLiteral(" (") + formatNumber(double(_due.size()), *_app.format) + u')';
        auto *button = new QPushButton(label.toUpper());
        button->setObjectName(QStringLiteral("supplierTab_") + tab);
        button->setProperty("variant", QStringLiteral("choice"));
        button->setCheckable(true);
        button->setChecked(_tab == tab);
        connect(button, &QPushButton::clicked, this, [this, tab] { showTab(tab); });
        tabs->addWidget(button, 1);
    }
    return tabs;
}

void SupplierDetailScreen::addContactButtons(QBoxLayout &row, const QString &phone)
{
    const Translator &translator = *_app.translator;
    // A desk has no phone line to dial from: the number goes to the clipboard instead.
    if (_wide) {
        auto *copy = new QPushButton(phone);
        copy->setObjectName(QStringLiteral("supplierCopyPhone"));
        copy->setProperty("supplierContact", QStringLiteral("blue"));
        copy->setLayoutDirection(Qt::LeftToRight);
        copy->setIcon(IconView::toIcon(AppIcons::contentCopy, 14, QColor(AppColors::primary)));
        copy->setToolTip(translator.tr(QStringLiteral("pay.copyNumber")));
        connect(copy, &QPushButton::clicked, this, [this, phone] {
            QGuiApplication::clipboard()->setText(phone);
            AppToast::success(this, _app.translator->tr(QStringLiteral("pay.copied")));
        });
        row.addWidget(copy, 1);
    } else if (const std::optional<QUrl> tel = telLink(phone)) {
        auto *call = new QPushButton(translator.tr(QStringLiteral("suppliers.call")));
        call->setObjectName(QStringLiteral("supplierCall"));
        call->setProperty("supplierContact", QStringLiteral("blue"));
        call->setIcon(IconView::toIcon(AppIcons::phone, 18, QColor(AppColors::primary)));
        const QUrl url = *tel;
        connect(call, &QPushButton::clicked, this, [this, url] {
            if (_app.urlLauncher)
                _app.urlLauncher->openUrl(url);
        });
        row.addWidget(call, 1);
    }
    auto *chat = new QPushButton(translator.tr(QStringLiteral("suppliers.whatsapp")));
    chat->setObjectName(QStringLiteral("supplierWhatsApp"));
    chat->setProperty("supplierContact", QStringLiteral("green"));
    chat->setIcon(IconView::toIcon(AppIcons::send, 18, QColor(AppColors::emerald600)));
    connect(chat, &QPushButton::clicked, this, [this, phone] {
        const std::optional<UserInfo> &user = _app.auth->user();
        const std::optional<QString> country = user ? user->country : std::nullopt;
        openWhatsApp(_app.urlLauncher, country, QString(), phone);
    });
    row.addWidget(chat, 1);
}

bool SupplierDetailScreen::isSelected(const QString &purchaseId) const
{
    return std::any_of(_selected.begin(), _selected.end(),
                       [&](const auto &entry) { return entry.first == purchaseId; });
}

void SupplierDetailScreen::toggleDue(const StockPurchase &purchase)
{
    const bool was = isSelected(purchase.id);
    _selected.removeIf([&purchase](const auto &entry) { return entry.first == purchase.id; });
    if (!was)
        _selected.append({purchase.id, purchase.outstanding()});
    QMetaObject::invokeMethod(this, &SupplierDetailScreen::build, Qt::QueuedConnection);
}

void SupplierDetailScreen::openPurchase(const QString &purchaseId)
{
    const QString target = QStringLiteral("/purchases/") + purchaseId;
    ReturnToNavigation::goWithReturn(_router, target);
}

QWidget *SupplierDetailScreen::dueTab()
{
    const Translator &translator = *_app.translator;
    if (_dueLoading && _due.isEmpty())
        return new PageLoader(translator, {});
    if (_due.isEmpty())
        return supplierEmptyLine(AppIcons::checkCircle,
                                 translator.tr(QStringLiteral("suppliers.noDue")));
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const bool mayPay = mayRecordPurchases(_app) && !_paying;
    auto *head = new QHBoxLayout;
    auto *hint = new QLabel(translator.tr(QStringLiteral("suppliers.payHint")));
    hint->setObjectName(QStringLiteral("supplierPayHint"));
    hint->setProperty("formHint", true);
    hint->setWordWrap(true);
    head->addWidget(hint, 1);
    const bool all = std::all_of(_due.begin(), _due.end(),
                                 [this](const StockPurchase &each) { return isSelected(each.id); });
    auto *selectAll = new QPushButton(translator
                                          .tr(all ? QStringLiteral("purchases.selectNone")
                                                  : QStringLiteral("purchases.selectAll"))
                                          .toUpper());
    selectAll->setObjectName(QStringLiteral("supplierSelectAllDue"));
    selectAll->setProperty("variant", QStringLiteral("outlined"));
    selectAll->setEnabled(mayPay);
    connect(selectAll, &QPushButton::clicked, this, [this, all] {
        if (all)
            _selected.clear();
        else
            for (const StockPurchase &each : _due)
                if (!isSelected(each.id))
                    _selected.append({each.id, each.outstanding()});
        QMetaObject::invokeMethod(this, &SupplierDetailScreen::build, Qt::QueuedConnection);
    });
    head->addWidget(selectAll);
    column->addLayout(head);
    for (const StockPurchase &purchase : _due) {
        const QString id = purchase.id;
        QWidget *row = supplierDueRow(
            translator, *_app.format, purchase, isSelected(id),
            [this, purchase, mayPay] {
                if (mayPay)
                    toggleDue(purchase);
            },
            [this, id] { openPurchase(id); });
        column->addWidget(row);
    }
    return tab;
}

QWidget *SupplierDetailScreen::historyTab()
{
    const Translator &translator = *_app.translator;
    if (_historyLoading && _history.isEmpty())
        return new PageLoader(translator, {});
    if (_history.isEmpty())
        return supplierEmptyLine(AppIcons::receiptLong,
                                 translator.tr(QStringLiteral("purchases.empty")));
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const StockPurchase &purchase : _history) {
        const QString id = purchase.id;
        column->addWidget(supplierHistoryRow(translator, *_app.format, purchase,
                                             [this, id] { openPurchase(id); }));
    }
    if (_historyPages > 1) {
        auto *pages = new PaginationBar(translator);
        pages->setPages(_historyPage, _historyPages);
        pages->setEnabled(!_historyLoading);
        connect(pages, &PaginationBar::pageChangeRequested, this,
                [this](int page) { loadHistory(page); });
        column->addWidget(pages, 0, Qt::AlignHCenter);
    }
    return tab;
}

QList<SupplierProduct> SupplierDetailScreen::visibleProducts() const
{
    const QString term = _productQuery.trimmed().toLower();
    QList<SupplierProduct> shown;
    for (const SupplierProduct &product : _products.value_or(QList<SupplierProduct>())) {
        if (term.isEmpty() || product.productName.toLower().contains(term))
            shown.append(product);
    }
    return shown;
}

QWidget *SupplierDetailScreen::productsTab()
{
    const Translator &translator = *_app.translator;
    if (_productsLoading && (!_products || _products->isEmpty()))
        return new PageLoader(translator, {});
    if (!_products || _products->isEmpty())
        return supplierEmptyLine(AppIcons::inventory,
                                 translator.tr(QStringLiteral("suppliers.noProducts")));
    auto *tab = new QWidget;
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (_products->size() > 6) {
        SearchField::Options options;
        options.initialValue = _productQuery;
        options.hint = translator.tr(QStringLiteral("common.search"));
        options.debounce = std::chrono::milliseconds(300);
        auto *search = new SearchField(translator, options);
        search->setObjectName(QStringLiteral("supplierProductSearch"));
        // Only the rows follow the search, so the field keeps the keyboard while typing.
        connect(search, &SearchField::changed, this, [this](const QString &text) {
            _productQuery = text;
            fillProductRows();
        });
        column->addWidget(search);
    }
    _productRows = new QVBoxLayout;
    _productRows->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_productRows);
    fillProductRows();
    return tab;
}

void SupplierDetailScreen::fillProductRows()
{
    if (!_productRows)
        return;
    // The rows are drawn anew in a box of their own, which replaces the one before.
    if (QLayoutItem *before = _productRows->takeAt(0)) {
        before->widget()->hide();
        before->widget()->deleteLater();
        delete before;
    }
    auto *box = new QWidget;
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    _productRows->addWidget(box);
    const Translator &translator = *_app.translator;
    const QList<SupplierProduct> shown = visibleProducts();
    auto *head = new QHBoxLayout;
    auto *hint = new QLabel(translator.tr(QStringLiteral("suppliers.reorderHint")));
    hint->setObjectName(QStringLiteral("supplierReorderHint"));
    hint->setProperty("formHint", true);
    hint->setWordWrap(true);
    head->addWidget(hint, 1);
    if (!shown.isEmpty()) {
        const bool all = std::all_of(shown.begin(), shown.end(), [this](const auto &product) {
            return _selectedProducts.contains(product.productId);
        });
        auto *selectAll = new QPushButton(translator
                                              .tr(all ? QStringLiteral("purchases.selectNone")
                                                      : QStringLiteral("purchases.selectAll"))
                                              .toUpper());
        selectAll->setObjectName(QStringLiteral("supplierSelectAllProducts"));
        selectAll->setProperty("variant", QStringLiteral("outlined"));
        connect(selectAll, &QPushButton::clicked, this, [this, shown, all] {
            // Products the search hides keep their choice.
            for (const SupplierProduct &product : shown) {
                if (all)
                    _selectedProducts.removeAll(product.productId);
                else if (!_selectedProducts.contains(product.productId))
                    _selectedProducts.append(product.productId);
            }
            QMetaObject::invokeMethod(this, &SupplierDetailScreen::build, Qt::QueuedConnection);
        });
        head->addWidget(selectAll);
    }
    rows->addLayout(head);
    if (shown.isEmpty()) {
        rows->addWidget(
            supplierEmptyLine(AppIcons::search, translator.tr(QStringLiteral("common.noData"))));
        return;
    }
    for (const SupplierProduct &product : shown) {
        const QString id = product.productId;
        rows->addWidget(supplierProductRow(
            translator, *_app.format, product, _selectedProducts.contains(id), [this, id] {
                if (!_selectedProducts.removeAll(id))
                    _selectedProducts.append(id);
                QMetaObject::invokeMethod(this, &SupplierDetailScreen::build, Qt::QueuedConnection);
            }));
    }
}

QWidget *SupplierDetailScreen::bottomBar()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const bool paying = _tab == u"due" && !_selected.isEmpty();
    const bool buying = _tab == u"products" && !_selectedProducts.isEmpty();
    if ((!paying && !buying) || !mayRecordPurchases(_app))
        return nullptr;
    auto *bar = new QFrame;
    bar->setObjectName(paying ? QStringLiteral("supplierPayBar")
                              : QStringLiteral("supplierBuyBar"));
    bar->setProperty("supplierBar", true);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const int count = int(paying ? _selected.size() : _selectedProducts.size());
    const QString countText =
        translator.trParams(QStringLiteral("purchases.bulkPayCount"),
                            {{QStringLiteral("count"), formatNumber(count, format)}});
    if (paying) {
        auto *counted = new QLabel(countText);
        counted->setProperty("muted", true);
        texts->addWidget(counted);
        auto *total = new QLabel(formatTotal(selectedTotal(), format));
        total->setObjectName(QStringLiteral("supplierPayTotal"));
        total->setProperty("textStyle", QStringLiteral("titleLarge"));
        total->setProperty("tone", QStringLiteral("success"));
        texts->addWidget(total);
    } else {
        auto *name = new ElidedLabel(_supplier->name);
        name->setProperty("textStyle", QStringLiteral("titleSmall"));
        texts->addWidget(name);
        auto *counted = new QLabel(countText);
        counted->setObjectName(QStringLiteral("supplierBuyCount"));
        counted->setProperty("muted", true);
        texts->addWidget(counted);
    }
    row->addLayout(texts, 1);
    if (paying) {
        auto *pay = new QPushButton(translator.tr(QStringLiteral("purchases.markPaid")));
        pay->setObjectName(QStringLiteral("supplierPayDue"));
        pay->setProperty("tone", QStringLiteral("success"));
        pay->setIcon(
            _paying ? ProgressRing::toIcon(16, 2, QColor(AppColors::onPrimary))
                    : IconView::toIcon(AppIcons::checkCircle, 18, QColor(AppColors::onPrimary)));
        // Off until the reload after a payment has finished: nothing is paid twice.
        pay->setEnabled(!_paying && !_dueLoading);
        connect(pay, &QPushButton::clicked, this, [this] { payDue(); });
        row->addWidget(pay);
    } else {
        auto *buy = new QPushButton(translator.tr(QStringLiteral("suppliers.buySelected")));
        buy->setObjectName(QStringLiteral("supplierBuyAgain"));
        buy->setIcon(IconView::toIcon(AppIcons::shoppingCart, 18, QColor(AppColors::onPrimary)));
        connect(buy, &QPushButton::clicked, this, [this] {
            ReturnToNavigation::goWithReturn(_router, newPurchaseHref(_selectedProducts));
        });
        row->addWidget(buy);
    }
    return bar;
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
        _selected.clear();
        AppToast::success(
            this, translator.trParams(
                      QStringLiteral("purchases.bulkPaidToast"),
                      {{QStringLiteral("count"), formatNumber(result.paidCount, *_app.format)},
                       {QStringLiteral("amount"), formatTotal(result.totalPaid, *_app.format)}}));
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("suppliers: pay"));
        if (!self)
            co_return;
        AppToast::error(
            this, writeErrorMessage(translator, failure,
                                    translator.tr(QStringLiteral("purchases.bulkPayFailed"))));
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
