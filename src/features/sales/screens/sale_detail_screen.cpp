/*
 * Builds the receipt page around a SaleDetailProvider that the screen owns, and redraws it from
 * scratch on each change. The constructor makes the fixed frame (header, scroll area, pull to
 * refresh); render() then fills _body with either the load state or the receipt card and its
 * buttons. Changes of the provider, of the signed-in user and of the language all lead to
 * render(), so no widget in _body is ever updated in place. Printing and voiding are coroutines
 * that can outlast the screen, hence their QPointer checks after waiting.
 */
#include "features/sales/screens/sale_detail_screen.h"

#include "core/app_context.h"
#include "core/i18n/payment_method_label.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/network/api_client.h"
#include "core/observability/error_reporter.h"
#include "core/printing/printable_receipt.h"
#include "core/printing/receipt_print_flow.h"
#include "core/providers/auth_provider.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/app_snack_bar.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/status_pill.h"
#include "features/sales/providers/sale_detail_provider.h"
#include "features/sales/utils/sale_receipt.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kContentWidth = 672;

// Plain text is forced because QLabel otherwise guesses the format: a product or store name
// holding something like "<b>" would be read as markup instead of being shown as it stands.
QLabel *plainLabel(const QString &text, const QString &objectName = {})
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

QFrame *dashedDivider()
{
    auto *line = new QFrame;
    line->setProperty("dashed", true);
    line->setFixedHeight(1);
    return line;
}

// Works on a copy of the widget's palette and changes the text colour alone; the other colour
// roles stay as they were.
void setColour(QWidget *widget, QRgb colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(colour));
    widget->setPalette(palette);
}

// Starts from the font the widget has now, so size and weight must be set before this call. A
// later setFont() with another font would remove the line again. It also replaces a colour set
// earlier.
void strike(QWidget *widget)
{
    QFont font = widget->font();
    font.setStrikeOut(true);
    widget->setFont(font);
    setColour(widget, AppColors::faint);
}

// The label takes all the spare width, which pushes the value to the right edge. The returned row
// has no parent yet, and neither do its labels when they are fresh; the caller must add it to a
// layout that belongs to a widget, which then takes them over.
QHBoxLayout *pair(QLabel *label, QLabel *value)
{
    auto *row = new QHBoxLayout;
    label->setProperty("muted", true);
    row->addWidget(label, 1);
    row->addWidget(value);
    return row;
}

QFont monoFont(int pixelSize)
{
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(pixelSize);
    return mono;
}

// Returns a copy, so the result does not depend on the provider's list staying unchanged. None
// comes back when no store is active or when the active id matches no store in the list.
std::optional<StoreInfo> activeStore(const AuthProvider &auth)
{
    for (const StoreInfo &store : auth.stores()) {
        if (auth.activeStoreId() && store.id == *auth.activeStoreId())
            return store;
    }
    return std::nullopt;
}

// Fire-and-forget: a failure of the system print dialog is reported, never shown.
QCoro::Task<> printWithSystemDialog(const AppContext &app, ReceiptData receipt, QString language)
{
    // The receipt and the language are taken by value, so the coroutine frame owns them while the
    // dialog is open. The context is only a reference and must live until the print has ended.
    // Catching here matters because the caller does not wait for the task and would never see the
    // exception.
    try {
        co_await printReceipt(app, std::move(receipt), std::move(language));
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("sales: reprint"));
    }
}

} // namespace

SaleDetailScreen::SaleDetailScreen(AppContext &app, Router &router, QString id, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(new SaleDetailProvider(*app.api, *app.translator, std::move(id), this))
{
    setObjectName(QStringLiteral("saleDetailScreen"));
    setProperty("surface", QStringLiteral("page"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *centre = new QWidget;
    centre->setProperty("surface", QStringLiteral("page"));
    auto *centred = new QHBoxLayout(centre);
    auto *page = new QWidget;
    // The layout centres a widget that may not grow to its full cell. In a cell 1000 pixels wide
    // the page gets 672 and leaves 164 on each side; in a narrower one it takes the whole width.
    page->setMaximumWidth(kContentWidth);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);
    const Translator &translator = *app.translator;
    PageHeader::Options header;
    header.title = translator.tr(QStringLiteral("payment.receipt"));
    header.backTo = QStringLiteral("/sales");
    header.router = &_router;
    header.onRefresh = [this]() -> QCoro::Task<void> { return _provider->load(); };
    auto *pageHeader = new PageHeader(translator, app.api->cache(), std::move(header));
    column->addWidget(pageHeader);
    auto *body = new QWidget;
    _body = new QVBoxLayout(body);
    _body->setContentsMargins(0, 0, 0, 0);
    _body->setSpacing(16);
    column->addWidget(body);
    // Takes up the spare height, so that a short receipt stays at the top of the page.
    column->addStretch();
    centred->addWidget(page);
    scroll->setWidget(centre);
    // The page can be pulled at every width, beside the header's refresh button on large windows.
    outer->addWidget(new AppRefreshIndicator(
        app.api->cache(), [this]() -> QCoro::Task<void> { return _provider->load(); }, scroll));
    new PageActionBinding({{PageActionKind::print, [this] { reprint(); }}}, this);
    // The void button follows a change of user or roles.
    connect(app.auth, &AuthProvider::changed, this, &SaleDetailScreen::render);
    // The provider began its first load inside its own constructor, before this connection
    // existed, so its first changed() was missed. The direct render() below draws that state.
    connect(_provider, &SaleDetailProvider::changed, this, &SaleDetailScreen::render);
    render();
}

void SaleDetailScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The redraw is queued so that the child widgets are not replaced while the event is still
    // being delivered. Qt drops the queued call if the screen is destroyed first.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &SaleDetailScreen::render, Qt::QueuedConnection);
}

bool SaleDetailScreen::isLoading() const
{
    return _provider->isLoading();
}

bool SaleDetailScreen::isVoiding() const
{
    return _provider->isVoiding();
}

const std::optional<Sale> &SaleDetailScreen::sale() const
{
    return _provider->sale();
}

// Needs a loaded sale whose status is exactly "COMPLETED" and a signed-in user who is owner or
// admin. It is false while no sale is held, which also covers the time after a failed load. Both
// actions() and confirmVoid() rely on it.
bool SaleDetailScreen::mayVoid() const
{
    const std::optional<Sale> &sale = _provider->sale();
    const std::optional<UserInfo> &user = _app.auth->user();
    return sale && sale->status == u"COMPLETED" && user &&
           user->hasAnyRole({Role::owner, Role::admin});
}

void SaleDetailScreen::render()
{
    if (!_body)
        return;
    // takeAt() hands over the layout item but not its widget, so the two are freed separately. The
    // widget is hidden at once because deleteLater() leaves it alive until the event loop runs.
    // Deleting it directly would be wrong: a click on the retry button reaches this point through
    // load() and changed() while that button is still handling the click.
    while (QLayoutItem *item = _body->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    const Translator &translator = *_app.translator;
    // A widget returned here fills the body alone, with no receipt or buttons beside it. A null
    // result means that there is no load state to draw, and the receipt follows.
    if (QWidget *stand =
            makeLoadStateWidget(translator, {.loading = _provider->isLoading(),
                                             .failed = bool(_provider->errorText()),
                                             .errorText = _provider->errorText(),
                                             .onRetry = [this] { _provider->load(); }})) {
        stand->setMinimumHeight(256);
        _body->addWidget(stand);
        return;
    }
    // receiptCard() and receiptData() dereference the sale without a check of their own, so
    // nothing below may run without one.
    if (!_provider->sale())
        return;
    _body->addWidget(receiptCard());
    _body->addWidget(actions());
}

// Builds the card from top to bottom in the order of a paper receipt: store, number and time,
// status, lines, payment, totals. The sale must be loaded. It is read by reference, which holds
// because the method never waits and nothing is kept from it but the finished labels.
QWidget *SaleDetailScreen::receiptCard()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const Sale &sale = *_provider->sale();
    const std::optional<StoreInfo> store = activeStore(*_app.auth);
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("saleReceiptCard"));
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(6);

    // Without an active store the card falls back to a fixed name and leaves out the address and
    // the phone.
    auto *name = plainLabel(store ? store->name : QStringLiteral("CORVANTA"),
                            QStringLiteral("saleStoreName"));
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPixelSize(18);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    column->addWidget(name);
    if (store && store->address && !store->address->isEmpty()) {
        auto *address = plainLabel(*store->address, QStringLiteral("saleStoreAddress"));
        address->setAlignment(Qt::AlignCenter);
        address->setProperty("muted", true);
        column->addWidget(address);
    }
    if (store && store->phone && !store->phone->isEmpty()) {
        auto *phone = plainLabel(translator.tr(QStringLiteral("common.tel")) +
                                     QStringLiteral(": ") + *store->phone,
                                 QStringLiteral("saleStorePhone"));
        phone->setAlignment(Qt::AlignCenter);
        phone->setProperty("muted", true);
        column->addWidget(phone);
    }
    column->addWidget(dashedDivider());
    auto *heading = plainLabel(translator.tr(QStringLiteral("payment.receipt")));
    heading->setProperty("muted", true);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto *number = plainLabel(sale.receiptNumber, QStringLiteral("saleReceiptNumber"));
    number->setFont(monoFont(16));
    number->setAlignment(Qt::AlignCenter);
    column->addWidget(number);
    // The screen shows the time in the interface language, unlike receiptData(), which always
    // formats it in English.
    auto *when =
        plainLabel(formatShopInstant(sale.createdAt, format.language), QStringLiteral("saleTime"));
    when->setAlignment(Qt::AlignCenter);
    when->setProperty("muted", true);
    column->addWidget(when);
    // The badge knows two states only: a sale that is not voided is labelled as completed,
    // whatever its status text says.
    auto *badge = sale.isVoided()
                      ? new StatusPill(translator.tr(QStringLiteral("sales.voided")),
                                       QColor(AppColors::onError), QColor(AppColors::error))
                      : new StatusPill(translator.tr(QStringLiteral("sales.completed")),
                                       QColor(AppColors::textSoft), QColor(AppColors::secondary));
    badge->setObjectName(QStringLiteral("saleStatusBadge"));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto *rule = new QFrame;
    rule->setProperty("rule", true);
    rule->setFixedHeight(1);
    column->addSpacing(8);
    column->addWidget(rule);

    // A sale without an item list is treated like one with an empty list and draws no lines.
    for (const SaleItem &item : sale.items.value_or(QList<SaleItem>{})) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("saleLine"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 4, 0, 4);
        auto *left = new QVBoxLayout;
        left->setSpacing(0);
        left->addWidget(new ElidedLabel(item.productName));
        auto *detail = new QHBoxLayout;
        detail->setSpacing(4);
        // The earlier price appears only where one was recorded. An original price of 5 and a unit
        // price of 4 at quantity 3 give a struck-out 5 followed by "4 x 3", with the amounts as
        // formatMoney() writes them.
        if (item.originalUnitPrice) {
            auto *original = plainLabel(formatMoney(*item.originalUnitPrice, format),
                                        QStringLiteral("saleLineOriginal"));
            strike(original);
            detail->addWidget(original);
        }
        auto *price = plainLabel(formatMoney(item.unitPrice, format) + QStringLiteral(" x ") +
                                 formatNumber(item.quantity, format));
        price->setProperty("muted", true);
        detail->addWidget(price);
        detail->addStretch();
        left->addLayout(detail);
        row->addLayout(left, 1);
        auto *total = plainLabel(formatMoney(item.total, format), QStringLiteral("saleLineTotal"));
        // On a voided sale the line totals and the grand total are struck out, while unit prices,
        // the subtotal and the discount stay readable.
        if (sale.isVoided())
            strike(total);
        row->addWidget(total, 0, Qt::AlignTop);
        column->addWidget(line);
    }

    // Each pointer is null unless the payment is of that kind, so both are tested before use. The
    // flags are worked out first so that the divider is drawn only when a payment row follows;
    // otherwise two dividers would stand directly under each other.
    const CashPayment *cash = sale.paymentDetails.as<CashPayment>();
    const TransferPayment *transfer = sale.paymentDetails.as<TransferPayment>();
    const bool showCash = cash && cash->cashReceived;
    const bool showTransfer = transfer && !transfer->txnId.isEmpty();
    if (showCash || showTransfer) {
        column->addWidget(dashedDivider());
        if (showCash) {
            column->addLayout(
                pair(plainLabel(translator.tr(QStringLiteral("payment.amountReceived"))),
                     plainLabel(formatMoney(*cash->cashReceived, format),
                                QStringLiteral("saleCashReceived"))));
            // A recorded cash amount without recorded change shows a change of 0 instead of
            // leaving the row out.
            auto *change = plainLabel(formatMoney(cash->change.value_or(0), format),
                                      QStringLiteral("saleChange"));
            setColour(change, AppColors::success);
            column->addLayout(
                pair(plainLabel(translator.tr(QStringLiteral("payment.change"))), change));
        }
        if (showTransfer) {
            auto *txn = plainLabel(transfer->txnId, QStringLiteral("saleTxnId"));
            txn->setFont(monoFont(13));
            column->addLayout(
                pair(plainLabel(translator.tr(QStringLiteral("payment.txnId"))), txn));
        }
    }

    column->addWidget(dashedDivider());
    column->addLayout(pair(plainLabel(translator.tr(QStringLiteral("pos.subtotal"))),
                           plainLabel(formatTotal(sale.subtotal, format))));
    // The amount is stored as a positive number and the minus sign is put in front here: a
    // discount of 3 reads as "-" and the formatted 3. At zero the row is left out.
    if (sale.discount > 0) {
        auto *discount = plainLabel(QStringLiteral("-") + formatMoney(sale.discount, format),
                                    QStringLiteral("saleDiscount"));
        setColour(discount, AppColors::error);
        column->addLayout(
            pair(plainLabel(translator.tr(QStringLiteral("pos.discount"))), discount));
    }
    auto *totalRule = new QFrame;
    totalRule->setProperty("rule", true);
    totalRule->setFixedHeight(1);
    column->addWidget(totalRule);
    auto *totalLabel = plainLabel(translator.tr(QStringLiteral("pos.total")));
    auto *total = plainLabel(formatTotal(sale.total, format), QStringLiteral("saleTotal"));
    QFont large = total->font();
    large.setPixelSize(22);
    large.setBold(true);
    totalLabel->setFont(large);
    total->setFont(large);
    // Must come after setFont(), since strike() builds on the large bold font and a later
    // setFont() would undo it.
    if (sale.isVoided())
        strike(total);
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(totalLabel, 1);
    totalRow->addWidget(total);
    column->addLayout(totalRow);
    column->addLayout(pair(plainLabel(translator.tr(QStringLiteral("payment.method"))),
                           plainLabel(paymentMethodLabel(translator, sale.paymentMethod),
                                      QStringLiteral("saleMethod"))));
    return card;
}

// Made anew in each render(), so the buttons follow the state of that moment. Printing is offered
// for voided sales too; the void button exists only while mayVoid() holds.
QWidget *SaleDetailScreen::actions()
{
    const Translator &translator = *_app.translator;
    auto *row = new QWidget;
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    auto *print = new QPushButton(IconView::toIcon(AppIcons::print, 18, QColor(AppColors::text)),
                                  translator.tr(QStringLiteral("payment.printReceipt")));
    print->setObjectName(QStringLiteral("salePrint"));
    print->setProperty("variant", QStringLiteral("outlined"));
    connect(print, &QPushButton::clicked, this, [this] { reprint(); });
    buttons->addWidget(print, 1);
    if (mayVoid()) {
        // voidSale() emits changed() when it starts and when it ends, and each time a new button
        // is drawn. That is how the button becomes disabled, with another icon, and how it returns
        // after a failure.
        const bool voiding = _provider->isVoiding();
        auto *voidButton =
            new QPushButton(IconView::toIcon(voiding ? AppIcons::update : AppIcons::deleteOutline,
                                             18, QColor(AppColors::onError)),
                            translator.tr(QStringLiteral("sales.void")));
        voidButton->setObjectName(QStringLiteral("saleVoid"));
        voidButton->setProperty("variant", QStringLiteral("destructive"));
        voidButton->setEnabled(!voiding);
        connect(voidButton, &QPushButton::clicked, this, [this] { confirmVoid(); });
        buttons->addWidget(voidButton, 1);
    }
    return row;
}

// Gathers what the sale itself does not hold (store, method label, date text, tax) and leaves the
// layout to recordedSaleReceipt(). Call it only while a sale is loaded, as reprint() makes sure
// of.
ReceiptData SaleDetailScreen::receiptData() const
{
    const Sale &sale = *_provider->sale();
    const std::optional<UserInfo> &user = _app.auth->user();
    RecordedReceiptInput input;
    input.store = activeStore(*_app.auth);
    input.methodLabel = paymentMethodLabel(*_app.translator, sale.paymentMethod);
    // The paper receipt is dated in English whatever the interface language.
    input.dateText = formatShopInstant(sale.createdAt, u"en");
    if (user)
        input.tax = user->organizationTax;
    return recordedSaleReceipt(sale, input);
}

// Prints the shown sale, from the button or from the print action. Only a failed direct print
// leads to a message; with any other outcome the method ends silently, and exceptions are reported
// without being shown.
QCoro::Task<> SaleDetailScreen::reprint()
{
    if (!_provider->sale())
        co_return;
    // What is needed after the wait is put into the coroutine frame now: the screen may be gone by
    // then, and a reload could have changed or dropped the sale. The context is bound to a local
    // reference so that the retry below does not reach through this.
    QPointer<SaleDetailScreen> self(this);
    AppContext &app = _app;
    ReceiptData receipt = receiptData();
    QString language = _app.translator->language();
    try {
        const ReceiptPrintResult result = co_await printReceiptSmart(app, receipt, language);
        if (!self || result.route != ReceiptPrintRoute::directFailed)
            co_return;
        // A failed print that names no cause is shown with the unknown code, so there is always a
        // text key.
        const PrintFailure failure =
            result.failure.value_or(PrintFailure(PrintFailureCode::unknown));
        // The bar's way out prints the receipt that failed, even after the screen has closed.
        AppSnackBar::showPrintFailure(
            this, *app.translator, failure.i18nKey(),
            [&app, receipt, language] { printWithSystemDialog(app, receipt, language); });
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("sales: reprint"));
    }
}

QCoro::Task<> SaleDetailScreen::confirmVoid()
{
    // The role is checked at the tap too, not only when the button was drawn.
    if (!mayVoid() || _provider->isVoiding())
        co_return;
    // The translator belongs to the app context and not to the screen. The options must be
    // complete before they are moved into the dialog.
    const Translator &translator = *_app.translator;
    ConfirmationOptions options;
    options.title = translator.tr(QStringLiteral("sales.voidConfirmTitle"));
    options.message = translator.tr(QStringLiteral("sales.voidConfirmDesc"));
    options.confirmText = translator.tr(QStringLiteral("sales.void"));
    options.variant = ConfirmationVariant::destructive;
    // The void runs through this callback and not after the co_await below, so closing the dialog
    // does not by itself void anything.
    options.onConfirm = [this]() -> QCoro::Task<void> { return voidNow(); };
    co_await showConfirmationDialog(this, std::move(options));
}

// Success needs no message: by the time voidSale() returns, the sale has been read again and
// changed() has redrawn the page. The toast needs the screen as its parent, so a problem that
// arrives after the screen has closed is not shown; the provider has reported it already.
QCoro::Task<> SaleDetailScreen::voidNow()
{
    QPointer<SaleDetailScreen> self(this);
    const std::optional<QString> problem = co_await _provider->voidSale();
    if (self && problem)
        AppToast::error(this, *problem);
}

} // namespace corvanta
