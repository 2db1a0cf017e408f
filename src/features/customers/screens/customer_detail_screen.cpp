/*
 * Builds one customer's page and takes payments against what they owe. render() discards the old
 * widget tree and makes a new one from the provider's state when the provider changes, a window
 * size is reported or a history tab is clicked. What must outlive a rebuild is kept in members:
 * the typed amount and notes, the chosen tender and the open tab. The pointers to the form's
 * widgets are null while there is no form. receivePayment() checks the amount, hands it to
 * CustomerPayment and, once it is recorded, empties the kept values and reloads; edit() reloads
 * after a saved change.
 */
#include "features/customers/screens/customer_detail_screen.h"

#include "core/app_context.h"
#include "core/i18n/payment_method_label.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "core/providers/auth_provider.h"
#include "core/providers/settled.h"
#include "core/router/return_to_navigation.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/shop/tenders.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/first_grapheme.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/tender_icon.h"
#include "core/widgets/window_size.h"
#include "features/customers/providers/customer_detail_provider.h"
#include "features/customers/providers/customer_writes.h"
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
#include <QVBoxLayout>

#include <cmath>

namespace corvanta {

namespace {

// The typed amount, trimmed, in whole cents; 0 for anything that is not a finite number.
double typedPayment(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

// A history row's second line: when, the tender as a chip (where it has one), and who.
QWidget *historyMeta(const QString &when, const QString &method, const std::optional<QString> &who)
{
    auto *meta = new QWidget;
    auto *line = new QHBoxLayout(meta);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *time = plainLabel(when, QStringLiteral("customerHistoryMeta"));
    time->setProperty("muted", true);
    line->addWidget(time);
    // An empty method leaves the chip out; ledgerRow() passes one for cash.
    if (!method.isEmpty())
        line->addWidget(plainLabel(method.toUpper(), QStringLiteral("customerMethodChip")));
    if (who) {
        auto *by = plainLabel(QStringLiteral("• ") + *who, QStringLiteral("customerHistoryMeta"));
        by->setProperty("muted", true);
        line->addWidget(by);
    }
    line->addStretch();
    return meta;
}

// Gives the tender codes offered for a payment in the country of the user's organization. Without
// an auth provider or a signed-in user, tendersFor() is asked with no country.
QStringList customerPaymentMethods(const AppContext &app)
{
    // The conditional makes a temporary optional, and binding it to a const reference keeps it
    // alive to the end of the function.
    const std::optional<UserInfo> &user = app.auth ? app.auth->user() : std::nullopt;
    return tendersFor(user ? user->organizationCountry : std::nullopt, TenderContext::payment);
}

// Cash, or the first tender of a market that takes no cash: never a method the list lacks.
QString customerPaymentStartMethod(const AppContext &app)
{
    const QStringList methods = customerPaymentMethods(app);
    const QString cash = QStringLiteral("CASH");
    // CASH wins wherever it stands in the list. An empty list gives CASH too, since first() must
    // not be called on it.
    return methods.isEmpty() || methods.contains(cash) ? cash : methods.first();
}

} // namespace

// The provider and the payment are children of the screen and go with it. The payment is made once
// here and not with the form, so its offline sync id and saving state carry over when the form is
// rebuilt.
CustomerDetailScreen::CustomerDetailScreen(AppContext &app, Router &router, QString id,
                                           QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(new CustomerDetailProvider(*app.api, *app.translator, std::move(id), this))
    , _payment(new CustomerPayment(*app.api, *app.translator,
                                   QStringLiteral("customers: detailPayment"), this))
    , _method(customerPaymentStartMethod(app))
{
    setObjectName(QStringLiteral("customerDetailScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    // render() adds its content through layout(), so this layout has to exist before the first
    // render and before a callback can ask for one.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    new WindowSize(this, [this](QSize) { render(); });
    connect(_provider, &CustomerDetailProvider::changed, this, &CustomerDetailScreen::render);
    render();
}

bool CustomerDetailScreen::isLoading() const
{
    return _provider->isLoading();
}

const std::optional<Customer> &CustomerDetailScreen::customer() const
{
    return _provider->customer();
}

const QString &CustomerDetailScreen::offlineSyncId() const
{
    return _payment->offlineSyncId();
}

void CustomerDetailScreen::render()
{
    const Translator &translator = *_app.translator;
    // The old tree is deleted later and not at once, because render() can run inside a click
    // handler of one of its own buttons, such as a history tab.
    if (_content)
        _content->deleteLater();
    // These point into the tree that is going away. They are cleared first, so that amountEdited()
    // and a payment still waiting for its answer find null unless buildLeftColumn() makes a new
    // form.
    _amount = nullptr;
    _submit = nullptr;
    _overDue = nullptr;
    // A null result means that there is nothing to wait for and no failure to show, so the page
    // itself can be built.
    _content = makeLoadStateWidget(translator, {.loading = _provider->isLoading(),
                                                .failed = _provider->error().has_value(),
                                                .errorText = _provider->error(),
                                                .onRetry = [this] { _provider->load(); }});
    if (!_content)
        _content = _provider->customer() ? buildPage() : buildMissing();
    layout()->addWidget(_content);
}

// Stands in when the load is over without a failure and the provider still holds no customer. Its
// button goes back to the list.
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
            [this] { _router.go(QStringLiteral("/customers")); });
    column->addWidget(back, 0, Qt::AlignHCenter);
    return missing;
}

// Lays the page out for the present window width. render() calls it only with a customer in the
// provider, which buildHeader() and buildLeftColumn() rely on when they dereference it without a
// test.
QWidget *CustomerDetailScreen::buildPage()
{
    const int width = window() ? window()->width() : this->width();
    const bool medium = width >= Breakpoints::wide;
    const bool wide = width >= Breakpoints::large;
    const int margin = medium ? 24 : 16;
    const CentredPage frame =
        makeCentredPage({.margins = QMargins(margin, margin, margin, margin), .spacing = 20});
    QVBoxLayout *column = frame.column;
    column->addWidget(buildHeader());
    // From Breakpoints::wide up, the two columns stand side by side; below that the history goes
    // under the due and the payment form.
    auto *body = medium ? static_cast<QBoxLayout *>(new QHBoxLayout) : new QVBoxLayout;
    body->setSpacing(wide ? 32 : 24);
    // The stretch factors share the width 5 to 7, so 1200 free pixels split into 500 and 700 where
    // the contents allow it. Side by side, the left column keeps to the top instead of being
    // stretched to the height of the history.
    body->addWidget(buildLeftColumn(), 5, medium ? Qt::AlignTop : Qt::Alignment());
    body->addWidget(buildHistory(), 7);
    column->addLayout(body);
    column->addStretch();
    return pullToRefreshWhenNarrow(
        _app.api->cache(), [this]() -> QCoro::Task<void> { return _provider->load(); },
        frame.scroll);
}

QWidget *CustomerDetailScreen::buildHeader()
{
    const Translator &translator = *_app.translator;
    const Customer &customer = *_provider->customer();
    auto *title = new QWidget;
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The avatar shows the first character of the name as the user sees it, so a letter made of
    // several code points stays whole. Its colour property comes from the same balanceKind() as
    // the due card, so the two agree.
    auto *avatar = plainLabel(firstGraphemeUpper(customer.name), QStringLiteral("customerAvatar"));
    avatar->setProperty("balance", CustomerRow::balanceKind(customer.totalDue));
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(44, 44);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new ElidedLabel(customer.name);
    name->setObjectName(QStringLiteral("customerDetailName"));
    name->setProperty("large", window() && window()->width() >= Breakpoints::wide);
    texts->addWidget(name);
    const QString phone = customer.phone.value_or(QString());
    // A customer with no phone, or with an empty one, gets the section's title on the second line
    // instead of a blank.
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
    options.router = &_router;
    options.actions = editButton;
    options.onRefresh = [this]() -> QCoro::Task<void> { return _provider->load(); };
    auto *header = new PageHeader(translator, _app.api->cache(), std::move(options));
    return header;
}

// Makes the due card and, for a customer who owes something, the payment form below it. The form's
// three shared widgets are created here and then kept in step by amountEdited().
QWidget *CustomerDetailScreen::buildLeftColumn()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const Customer &customer = *_provider->customer();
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
    auto *dueValue = new FittedLabel(formatTotal(customer.totalDue, format));
    dueValue->setObjectName(QStringLiteral("customerDetailDue"));
    dueValue->setTextFormat(Qt::PlainText);
    dueValue->setProperty("balance", CustomerRow::balanceKind(customer.totalDue));
    dueColumn->addWidget(dueCaption);
    dueColumn->addWidget(dueValue);
    column->addWidget(due);
    // With nothing owed there is no form, and _amount, _submit and _overDue stay null as render()
    // left them.
    if (customer.totalDue <= 0)
        return left;

    auto *form = new QFrame;
    form->setObjectName(QStringLiteral("customerPaymentForm"));
    form->setProperty("card", true);
    auto *fields = new QVBoxLayout(form);
    fields->setContentsMargins(20, 16, 20, 20);
    fields->setSpacing(8);
    fields->addWidget(
        plainLabel(translator.tr(QStringLiteral("customers.receive_payment")).toUpper(),
                   QStringLiteral("customerFormTitle")));
    fields->addWidget(plainLabel(translator.tr(QStringLiteral("expenses.amount")).toUpper(),
                                 QStringLiteral("customerFormLabel")));
    // The text is put in before the signal is connected. amountEdited() also writes to _overDue
    // and _submit, which do not exist yet at this point.
    _amount = new QLineEdit(_amountText);
    _amount->setObjectName(QStringLiteral("customerPaymentAmount"));
    _amount->setPlaceholderText(QStringLiteral("0"));
    _amount->setMaxLength(kPaymentAmountMaxLength);
    _amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(_amount, &QLineEdit::textChanged, this, &CustomerDetailScreen::amountEdited);
    fields->addWidget(_amount);
    _overDue = plainLabel(
        translator.trParams(QStringLiteral("customers.overDue"),
                            {{QStringLiteral("due"), formatTotal(customer.totalDue, format)}}),
        QStringLiteral("customerPaymentOverDue"));
    fields->addWidget(_overDue);
    fields->addWidget(plainLabel(translator.tr(QStringLiteral("reports.payment_method")).toUpper(),
                                 QStringLiteral("customerFormLabel")));
    auto *methods = new QComboBox;
    methods->setIconSize(QSize(20, 20));
    methods->setObjectName(QStringLiteral("customerPaymentMethod"));
    for (const QString &code : customerPaymentMethods(_app))
        methods->addItem(tenderIcon(code, 20), paymentMethodLabel(translator, code), code);
    // findData() gives -1 for a code the list lacks, which would leave the box without a
    // selection; max() turns that into the first entry. The handler is connected afterwards, so
    // building the form does not write to _method.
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
    _submit = new BusyButton(translator.tr(QStringLiteral("customers.receive_payment")),
                             BusyLook::spinnerBeforeLabel);
    _submit->setObjectName(QStringLiteral("customerPaymentSubmit"));
    _submit->setBusyOpacity(0.5);
    connect(_submit, &QPushButton::clicked, this, [this] { receivePayment(); });
    fields->addSpacing(6);
    fields->addWidget(_submit);
    column->addWidget(form);
    // Called last, when the three widgets exist, so that a rebuilt form shows the right state for
    // the text it was given: the error mark, the notice and a button that may still be busy with a
    // running payment.
    amountEdited();
    return left;
}

// Brings the form in line with the typed amount and with the payment's saving state. It runs on
// each edit, after the form is built, and from receivePayment() when a payment starts or fails.
void CustomerDetailScreen::amountEdited()
{
    if (!_amount)
        return;
    _amountText = _amount->text();
    // An empty or unreadable amount counts as 0 here; receivePayment() refuses it with a message
    // when the button is pressed.
    const bool over = exceedsDue(typedPayment(_amountText), _provider->customer()->totalDue);
    _amount->setProperty("error", over);
    // Qt does not apply a style sheet's property selectors again when a dynamic property changes,
    // so the field is unpolished and polished to show or drop the error look.
    _amount->style()->unpolish(_amount);
    _amount->style()->polish(_amount);
    _overDue->setVisible(over);
    _submit->setBusy(_payment->isSaving());
    // The button is blocked while a payment is being saved and while the amount is over the due.
    // receivePayment() tests both again for itself.
    _submit->setEnabled(!over && !_payment->isSaving());
}

// Makes the panel with the two tabs and the rows of the selected one. Both lists are already in
// the provider, so changing tabs draws the page again without a load.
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
    // Side by side at their own widths on medium windows; sharing the width below.
    const int width = window() ? window()->width() : this->width();
    // A stretch of 1 for both tabs halves the row between them; a stretch of 0 leaves them at
    // their own widths, and the stretch added after the loop takes up the rest.
    const int tabShare = width >= Breakpoints::wide ? 0 : 1;
    auto *tabs = new QHBoxLayout;
    // The flag doubles as the tab's identity: false is the ledger, which comes first, and true is
    // the sales. The tab whose flag equals _showSales is marked as selected.
    for (const bool sales : {false, true}) {
        auto *tab = new QPushButton(
            translator
                .tr(sales ? QStringLiteral("sidebar.sales") : QStringLiteral("customers.ledger"))
                .toUpper());
        tab->setObjectName(sales ? QStringLiteral("customerTabSales")
                                 : QStringLiteral("customerTabLedger"));
        tab->setProperty("historyTab", true);
        tab->setProperty("selected", sales == _showSales);
        connect(tab, &QPushButton::clicked, this, [this, sales] {
            _showSales = sales;
            render();
        });
        tabs->addWidget(tab, tabShare);
    }
    if (tabShare == 0)
        tabs->addStretch();
    column->addLayout(tabs);
    if (!_showSales) {
        const QList<ledger::CustomerTransaction> &entries = _provider->ledger();
        for (const ledger::CustomerTransaction &entry : entries)
            column->addWidget(ledgerRow(entry));
        if (entries.isEmpty())
            column->addWidget(plainLabel(QStringLiteral("No transactions yet"),
                                         QStringLiteral("customerHistoryEmpty")));
    } else {
        const QList<Sale> &sales = _provider->sales();
        for (const Sale &sale : sales)
            column->addWidget(saleRow(sale));
        if (sales.isEmpty())
            column->addWidget(
                plainLabel(QStringLiteral("No sales yet"), QStringLiteral("customerHistoryEmpty")));
    }
    column->addStretch();
    return panel;
}

QWidget *CustomerDetailScreen::ledgerRow(const ledger::CustomerTransaction &entry)
{
    const Translator &translator = *_app.translator;
    // An entry of type CREDIT raises what the customer owes and gets a plus sign and the rose
    // icon. Any other type is shown as a payment received, with a minus sign and the emerald icon.
    const bool credit = entry.type == QLatin1String("CREDIT");
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("customerLedgerRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    line->addWidget(new IconView(credit ? AppIcons::creditCard : AppIcons::payments, 20,
                                 QColor(credit ? AppColors::rose500 : AppColors::emerald500)));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        plainLabel(translator.tr(credit ? QStringLiteral("customers.credit_sale")
                                        : QStringLiteral("customers.payment_received")),
                   QStringLiteral("customerName")));
    // Cash is passed as an empty method, so the chip appears for the other tenders. saleRow()
    // passes the label for cash as well.
    texts->addWidget(historyMeta(formatShopDate(entry.createdAt, _app.format->language),
                                 entry.paymentMethod == QLatin1String("CASH")
                                     ? QString()
                                     : paymentMethodLabel(translator, entry.paymentMethod),
                                 entry.userName));
    line->addLayout(texts, 1);
    auto *amount = plainLabel((credit ? QStringLiteral("+") : QStringLiteral("\u2212")) +
                                  formatMoney(entry.amount, *_app.format),
                              QStringLiteral("customerLedgerAmount"));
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
    // A QPushButton takes its size hint from its own text and icon and not from a layout set on
    // it, so without this height the row would be too low for its two lines.
    row->setMinimumHeight(56);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 4, 8, 4);
    line->setSpacing(12);
    line->addWidget(new IconView(AppIcons::receiptLong, 20, QColor(AppColors::primary)));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(sale.receiptNumber, QStringLiteral("customerName")));
    texts->addWidget(historyMeta(formatShopInstant(sale.createdAt, _app.format->language),
                                 paymentMethodLabel(translator, sale.paymentMethod),
                                 sale.userName));
    line->addLayout(texts, 1);
    line->addWidget(
        plainLabel(formatTotal(sale.total, *_app.format), QStringLiteral("customerName")));
    // The id is encoded so that it stays one segment of the path. The handler captures the
    // finished path by value, because `sale` refers into the provider's list, which a reload may
    // replace before the click.
    const QString target = QStringLiteral("/sales/") + encodePathSegment(sale.id);
    connect(row, &QPushButton::clicked, this,
            [this, target] { ReturnToNavigation::goWithReturn(_router, target); });
    return row;
}

// Checks the typed amount, starts the recording and waits for its answer. The checks run in order:
// a payment already being saved, an amount that is no money, then an amount over the due. Each of
// the last two shows its own message.
QCoro::Task<> CustomerDetailScreen::receivePayment()
{
    QPointer<CustomerDetailScreen> self(this);
    const Translator &translator = *_app.translator;
    // This refers to the provider's own customer, which a reload may replace, so it is used only
    // before the first co_await.
    const std::optional<Customer> &customer = _provider->customer();
    if (_payment->isSaving() || !customer)
        co_return;
    const double typed = typedPayment(_amountText);
    // What is sent is the amount in whole cents: it has to be some money, and fit.
    const std::optional<qint64> sent = centsOf(typed);
    // An empty field reads as 0 and is refused here, as is a negative amount or one that centsOf()
    // cannot express.
    if (!sent || *sent <= 0) {
        AppToast::error(this, translator.tr(QStringLiteral("expenses.error")));
        co_return;
    }
    if (exceedsDue(typed, customer->totalDue)) {
        AppToast::error(
            this, translator.trParams(
                      QStringLiteral("customers.overDue"),
                      {{QStringLiteral("due"), formatTotal(customer->totalDue, *_app.format)}}));
        co_return;
    }
    QString id = _provider->customerId();
    QString method = _method;
    QString notes = _notesText;
    // The task is kept in a variable so that the button can be brought up to date between the
    // start of the payment and the wait for its answer.
    QCoro::Task<std::optional<QString>> recording =
        _payment->record(std::move(id), std::move(method), typed, std::move(notes));
    // The payment has begun: the button shows it until the answer comes.
    amountEdited();
    const std::optional<QString> problem = co_await recording;
    // The screen may have been closed during the wait. Nothing may touch its members or show a
    // toast on it before this test.
    if (!self)
        co_return;
    if (problem) {
        // The fields and the offline sync id stay, so a retry is recognised as the same payment.
        AppToast::error(this, *problem);
        // A render during the wait may have replaced the form or left none. If there is one, its
        // button is released for the retry.
        if (_submit)
            amountEdited();
        co_return;
    }
    AppToast::success(this, translator.tr(QStringLiteral("customers.payment_success")));
    // The kept values are emptied before the reload, because the form that the reload builds is
    // filled from them; otherwise the amount just paid would be offered again.
    _amountText.clear();
    _notesText.clear();
    _method = customerPaymentStartMethod(_app);
    co_await _provider->load();
}

QCoro::Task<> CustomerDetailScreen::edit()
{
    QPointer<CustomerDetailScreen> self(this);
    // A copy held by the coroutine, so that it stays valid while the dialog is open even if a load
    // replaces the provider's customer.
    const std::optional<Customer> current = _provider->customer();
    const bool saved = co_await showCustomerFormDialog(this, _app, current);
    if (self && saved)
        co_await _provider->load();
}

} // namespace corvanta
