#include "features/customers/screens/customer_detail_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/network/error_message.h"
#include "core/network/url_encoding.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/providers/settled.h"
#include "core/router/return_to_navigation.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/shop/tenders.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/window_size.h"
#include "features/customers/utils/payment_amount.h"
#include "features/customers/widgets/customer_form_dialog.h"
#include "features/customers/widgets/customer_row.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QUuid>
#include <QVBoxLayout>

#include <cmath>

namespace corvanta {

namespace {

QString newSyncId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString tenderLabel(const Translator &translator, const QString &code)
{
    const QString key = QStringLiteral("payment.") + code.toLower();
    const QString text = translator.tr(key);
    return text == key ? code : text;
}

// The typed amount, trimmed, in whole cents; 0 for anything that is not a finite number.
double typedPayment(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

QString historyLine(const QStringList &parts)
{
    return parts.join(QStringLiteral("   "));
}

QStringList customerPaymentMethods(const AppContext &app)
{
    const std::optional<UserInfo> &user = app.auth ? app.auth->user() : std::nullopt;
    return tendersFor(user ? user->organizationCountry : std::nullopt, TenderContext::payment);
}

// Cash, or the first tender of a market that takes no cash: never a method the list lacks.
QString customerPaymentStartMethod(const AppContext &app)
{
    const QStringList methods = customerPaymentMethods(app);
    const QString cash = QStringLiteral("CASH");
    return methods.isEmpty() || methods.contains(cash) ? cash : methods.first();
}

} // namespace

CustomerDetailScreen::CustomerDetailScreen(AppContext &app, Router &router, QString id,
                                           QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _customerId(std::move(id))
    , _api(*app.api)
    , _method(customerPaymentStartMethod(app))
    , _offlineSyncId(newSyncId())
{
    setObjectName(QStringLiteral("customerDetailScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    new WindowSize(this, [this](QSize) { render(); });
    render();
    load();
}

QCoro::Task<> CustomerDetailScreen::load()
{
    QPointer<CustomerDetailScreen> self(this);
    const quint64 generation = ++_generation;
    _loading = true;
    render();
    const CustomersApiService api = _api;
    const QString id = _customerId;
    auto customerTask = settled(api.getCustomer(id));
    auto ledgerTask = settled(api.getLedger(id));
    auto salesTask = settled(api.getCustomerSales(id));
    Settled<Customer> customer = co_await std::move(customerTask);
    Settled<QList<ledger::CustomerTransaction>> entries = co_await std::move(ledgerTask);
    Settled<QList<Sale>> sales = co_await std::move(salesTask);
    if (!self || generation != _generation)
        co_return;
    const std::exception_ptr failure = customer.error  ? customer.error
                                       : entries.error ? entries.error
                                                       : sales.error;
    if (failure) {
        ErrorReporter::report(failure, QStringLiteral("customers: detail"));
        _customer.reset();
        const QString fallback = _app.translator->tr(QStringLiteral("common.error"));
        _error = writeErrorMessage(*_app.translator, failure, fallback);
    } else {
        _customer = *customer.value;
        _ledger = *entries.value;
        _sales = *sales.value;
        _error.reset();
    }
    _loading = false;
    render();
    Q_EMIT loaded();
}

void CustomerDetailScreen::render()
{
    const Translator &translator = *_app.translator;
    if (_content)
        _content->deleteLater();
    _amount = nullptr;
    _submit = nullptr;
    _overDue = nullptr;
    _content = makeLoadStateWidget(translator, {.loading = _loading,
                                                .failed = _error.has_value(),
                                                .errorText = _error,
                                                .onRetry = [this] { load(); }});
    if (!_content)
        _content = _customer ? buildPage() : buildMissing();
    layout()->addWidget(_content);
}

QWidget *CustomerDetailScreen::buildMissing()
{
    const Translator &translator = *_app.translator;
    auto *missing = new QWidget;
    auto *column = new QVBoxLayout(missing);
    column->setAlignment(Qt::AlignCenter);
    column->addWidget(plainLabel(translator.tr(QStringLiteral("customers.empty_title")),
                                 QStringLiteral("customerDetailMissing")));
    auto *back = new QPushButton(translator.tr(QStringLiteral("common.back")));
    connect(back, &QPushButton::clicked, this,
            [this] { ReturnToNavigation::goBackOr(_router, QStringLiteral("/customers")); });
    column->addWidget(back, 0, Qt::AlignHCenter);
    return missing;
}

QWidget *CustomerDetailScreen::buildPage()
{
    const int width = window() ? window()->width() : this->width();
    const bool medium = width >= Breakpoints::wide;
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    page->setProperty("surface", QStringLiteral("page"));
    auto *column = new QVBoxLayout(page);
    const int margin = medium ? 24 : 16;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(20);
    column->addWidget(buildHeader());
    auto *body = medium ? static_cast<QBoxLayout *>(new QHBoxLayout) : new QVBoxLayout;
    body->setSpacing(24);
    body->addWidget(buildLeftColumn(), 5, medium ? Qt::AlignTop : Qt::Alignment());
    body->addWidget(buildHistory(), 7);
    column->addLayout(body);
    column->addStretch();
    scroll->setWidget(page);
    return scroll;
}

QWidget *CustomerDetailScreen::buildHeader()
{
    const Translator &translator = *_app.translator;
    auto *title = new QWidget;
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *avatar =
        plainLabel(CustomerRow::initialOf(_customer->name), QStringLiteral("customerAvatar"));
    avatar->setProperty("balance", CustomerRow::balanceKind(_customer->totalDue));
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(44, 44);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(_customer->name, QStringLiteral("customerDetailName")));
    const QString phone = _customer->phone.value_or(QString());
    auto *second =
        plainLabel(phone.isEmpty() ? translator.tr(QStringLiteral("customers.title")) : phone,
                   QStringLiteral("customerDetailPhone"));
    second->setProperty("muted", true);
    texts->addWidget(second);
    row->addWidget(avatar);
    row->addLayout(texts, 1);

    auto *editButton = new QPushButton(IconView::toIcon(AppIcons::edit, 16, Qt::white),
                                       translator.tr(QStringLiteral("common.edit")));
    editButton->setObjectName(QStringLiteral("customerDetailEdit"));
    connect(editButton, &QPushButton::clicked, this, [this] { edit(); });
    PageHeader::Options options;
    options.titleWidget = title;
    options.backTo = QStringLiteral("/customers");
    options.actions = editButton;
    options.onRefresh = [this]() -> QCoro::Task<void> { return load(); };
    auto *header = new PageHeader(translator, _app.api->cache(), std::move(options));
    connect(header, &PageHeader::backRequested, this,
            [this](const QString &fallback) { ReturnToNavigation::goBackOr(_router, fallback); });
    return header;
}

QWidget *CustomerDetailScreen::buildLeftColumn()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    auto *left = new QWidget;
    auto *column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *due = new QFrame;
    due->setProperty("card", true);
    auto *dueColumn = new QVBoxLayout(due);
    dueColumn->setContentsMargins(20, 16, 20, 16);
    auto *dueCaption = plainLabel(translator.tr(QStringLiteral("customers.total_due")).toUpper(),
                                  QStringLiteral("customerDueCaption"));
    auto *dueValue =
        plainLabel(formatTotal(_customer->totalDue, format), QStringLiteral("customerDetailDue"));
    dueValue->setProperty("balance", CustomerRow::balanceKind(_customer->totalDue));
    dueColumn->addWidget(dueCaption);
    dueColumn->addWidget(dueValue);
    column->addWidget(due);
    if (_customer->totalDue <= 0)
        return left;

    auto *form = new QFrame;
    form->setObjectName(QStringLiteral("customerPaymentForm"));
    form->setProperty("card", true);
    auto *fields = new QVBoxLayout(form);
    fields->setContentsMargins(20, 16, 20, 20);
    fields->setSpacing(8);
    fields->addWidget(plainLabel(translator.tr(QStringLiteral("customers.receive_payment")),
                                 QStringLiteral("customerFormTitle")));
    fields->addWidget(plainLabel(translator.tr(QStringLiteral("expenses.amount")).toUpper(),
                                 QStringLiteral("customerFormLabel")));
    _amount = new QLineEdit(_amountText);
    _amount->setObjectName(QStringLiteral("customerPaymentAmount"));
    _amount->setPlaceholderText(QStringLiteral("0"));
    _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(_amount, &QLineEdit::textChanged, this, &CustomerDetailScreen::amountEdited);
    fields->addWidget(_amount);
    _overDue = plainLabel(
        translator.trParams(QStringLiteral("customers.overDue"),
                            {{QStringLiteral("due"), formatTotal(_customer->totalDue, format)}}),
        QStringLiteral("receivePaymentOverDue"));
    fields->addWidget(_overDue);
    fields->addWidget(plainLabel(translator.tr(QStringLiteral("reports.payment_method")).toUpper(),
                                 QStringLiteral("customerFormLabel")));
    auto *methods = new QComboBox;
    methods->setObjectName(QStringLiteral("customerPaymentMethod"));
    for (const QString &code : customerPaymentMethods(_app))
        methods->addItem(tenderLabel(translator, code), code);
    methods->setCurrentIndex(std::max(0, methods->findData(_method)));
    connect(methods, &QComboBox::currentIndexChanged, this,
            [this, methods](int index) { _method = methods->itemData(index).toString(); });
    fields->addWidget(methods);
    fields->addWidget(plainLabel(translator.tr(QStringLiteral("expenses.notes")).toUpper(),
                                 QStringLiteral("customerFormLabel")));
    auto *notes = new QLineEdit(_notesText);
    notes->setObjectName(QStringLiteral("customerPaymentNotes"));
    notes->setPlaceholderText(translator.tr(QStringLiteral("expenses.notes")));
    connect(notes, &QLineEdit::textChanged, this,
            [this](const QString &text) { _notesText = text; });
    fields->addWidget(notes);
    _submit = new QPushButton(translator.tr(QStringLiteral("customers.receive_payment")));
    _submit->setObjectName(QStringLiteral("customerPaymentSubmit"));
    connect(_submit, &QPushButton::clicked, this, [this] { receivePayment(); });
    fields->addSpacing(6);
    fields->addWidget(_submit);
    column->addWidget(form);
    amountEdited();
    return left;
}

void CustomerDetailScreen::amountEdited()
{
    if (!_amount)
        return;
    _amountText = _amount->text();
    const bool over = exceedsDue(typedPayment(_amountText), _customer->totalDue);
    _amount->setProperty("error", over);
    _amount->style()->unpolish(_amount);
    _amount->style()->polish(_amount);
    _overDue->setVisible(over);
    _submit->setEnabled(!over && !_saving);
}

QWidget *CustomerDetailScreen::buildHistory()
{
    const Translator &translator = *_app.translator;
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("customerHistory"));
    panel->setProperty("card", true);
    panel->setMinimumHeight(400);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *tabs = new QHBoxLayout;
    for (const bool sales : {false, true}) {
        auto *tab = new QPushButton(
            translator
                .tr(sales ? QStringLiteral("sidebar.sales") : QStringLiteral("customers.ledger"))
                .toUpper());
        tab->setObjectName(sales ? QStringLiteral("customerTabSales")
                                 : QStringLiteral("customerTabLedger"));
        tab->setProperty("numpadMode", true);
        tab->setProperty("selected", sales == _showSales);
        connect(tab, &QPushButton::clicked, this, [this, sales] {
            _showSales = sales;
            render();
        });
        tabs->addWidget(tab, 1);
    }
    column->addLayout(tabs);
    if (!_showSales) {
        for (const ledger::CustomerTransaction &entry : std::as_const(_ledger))
            column->addWidget(ledgerRow(entry));
        if (_ledger.isEmpty())
            column->addWidget(plainLabel(QStringLiteral("No transactions yet"),
                                         QStringLiteral("customerHistoryEmpty")));
    } else {
        for (const Sale &sale : std::as_const(_sales))
            column->addWidget(saleRow(sale));
        if (_sales.isEmpty())
            column->addWidget(
                plainLabel(QStringLiteral("No sales yet"), QStringLiteral("customerHistoryEmpty")));
    }
    column->addStretch();
    return panel;
}

QWidget *CustomerDetailScreen::ledgerRow(const ledger::CustomerTransaction &entry)
{
    const Translator &translator = *_app.translator;
    const bool credit = entry.type == QLatin1String("CREDIT");
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("customerLedgerRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    line->addWidget(new IconView(credit ? AppIcons::creditCard : AppIcons::payments, 20,
                                 QColor(credit ? AppColors::rose : AppColors::success)));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        plainLabel(translator.tr(credit ? QStringLiteral("customers.credit_sale")
                                        : QStringLiteral("customers.payment_received")),
                   QStringLiteral("customerName")));
    QStringList meta{formatShopDate(entry.createdAt, _app.format->language)};
    if (entry.paymentMethod != QLatin1String("CASH"))
        meta.append(tenderLabel(translator, entry.paymentMethod).toUpper());
    if (entry.userName)
        meta.append(QStringLiteral("• ") + *entry.userName);
    auto *metaLabel = plainLabel(historyLine(meta), QStringLiteral("customerHistoryMeta"));
    metaLabel->setProperty("muted", true);
    texts->addWidget(metaLabel);
    line->addLayout(texts, 1);
    auto *amount = plainLabel((credit ? QStringLiteral("+") : QStringLiteral("\u2212")) +
                                  formatMoney(entry.amount, *_app.format),
                              QStringLiteral("customerDue"));
    amount->setProperty("balance", credit ? QStringLiteral("owes") : QStringLiteral("credit"));
    line->addWidget(amount);
    return row;
}

QWidget *CustomerDetailScreen::saleRow(const Sale &sale)
{
    const Translator &translator = *_app.translator;
    auto *row = new QPushButton;
    row->setObjectName(QStringLiteral("customerSaleRow"));
    row->setCursor(Qt::PointingHandCursor);
    row->setMinimumHeight(56);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 4, 8, 4);
    line->setSpacing(12);
    line->addWidget(new IconView(AppIcons::receiptLong, 20, QColor(AppColors::primary)));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(sale.receiptNumber, QStringLiteral("customerName")));
    QStringList meta{formatShopInstant(sale.createdAt, _app.format->language),
                     tenderLabel(translator, sale.paymentMethod).toUpper()};
    if (sale.userName)
        meta.append(QStringLiteral("• ") + *sale.userName);
    auto *metaLabel = plainLabel(historyLine(meta), QStringLiteral("customerHistoryMeta"));
    metaLabel->setProperty("muted", true);
    texts->addWidget(metaLabel);
    line->addLayout(texts, 1);
    line->addWidget(
        plainLabel(formatTotal(sale.total, *_app.format), QStringLiteral("customerName")));
    const QString target = QStringLiteral("/sales/") + encodePathSegment(sale.id);
    connect(row, &QPushButton::clicked, this,
            [this, target] { ReturnToNavigation::goWithReturn(_router, target); });
    return row;
}

QCoro::Task<> CustomerDetailScreen::receivePayment()
{
    QPointer<CustomerDetailScreen> self(this);
    const Translator &translator = *_app.translator;
    if (_saving || !_customer)
        co_return;
    const double typed = typedPayment(_amountText);
    if (!(typed > 0)) {
        AppToast::error(this, translator.tr(QStringLiteral("expenses.error")));
        co_return;
    }
    if (exceedsDue(typed, _customer->totalDue)) {
        AppToast::error(
            this, translator.trParams(
                      QStringLiteral("customers.overDue"),
                      {{QStringLiteral("due"), formatTotal(_customer->totalDue, *_app.format)}}));
        co_return;
    }
    _saving = true;
    _submit->setEnabled(false);
    const CustomersApiService api = _api;
    const QString id = _customerId;
    const QString syncId = _offlineSyncId;
    const QString method = _method;
    const QString notes = _notesText;
    try {
        co_await api.recordPayment(id, syncId, method, typed, notes);
        if (!self)
            co_return;
        AppToast::success(this, translator.tr(QStringLiteral("customers.payment_success")));
        _amountText.clear();
        _notesText.clear();
        _method = customerPaymentStartMethod(_app);
        _saving = false;
        _offlineSyncId = newSyncId();
        co_await load();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("customers: detailPayment"));
        if (!self)
            co_return;
        // The fields and the offline sync id stay, so a retry is recognised as the same payment.
        const QString fallback = translator.tr(QStringLiteral("expenses.error"));
        AppToast::error(this, writeErrorMessage(translator, std::current_exception(), fallback));
        _saving = false;
        if (_submit)
            amountEdited();
    }
}

QCoro::Task<> CustomerDetailScreen::edit()
{
    QPointer<CustomerDetailScreen> self(this);
    const std::optional<Customer> current = _customer;
    const bool saved = co_await showCustomerFormDialog(this, _app, current);
    if (self && saved)
        co_await load();
}

} // namespace corvanta
