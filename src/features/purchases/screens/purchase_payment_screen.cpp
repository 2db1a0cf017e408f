/*
 * Takes one payment towards a stock purchase, either as a single amount or spread over the
 * purchase's lines. The constructor shows a loading page and starts load(), which turns the user
 * away if there is nothing to pay or no right to pay, and otherwise has build() put up the form.
 * What the user enters lives in _mode, _amount, _method, _notes and _allocation, not in the
 * widgets, so build() can delete the page and make it again after a load, a mode or language
 * change, or a payment attempt. Typing rebuilds nothing: it reaches updateTotals(), which rewrites
 * the two figures and the state of the send button. submit() checks the entries, locks the page,
 * awaits the provider, then leaves on success or rebuilds the form on failure.
 */
#include "features/purchases/screens/purchase_payment_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/shop/money.h"
#include "core/shop/money_format.h"
#include "core/sync/sale_submitter.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/progress_ring.h"
#include "features/purchases/providers/payment_allocation_provider.h"
#include "features/purchases/providers/purchase_payment_provider.h"
#include "features/purchases/utils/purchase_access.h"
#include "features/purchases/utils/purchase_amounts.h"
#include "features/purchases/widgets/decimal_field.h"
#include "features/purchases/widgets/payment_method_grid.h"
#include "features/purchases/widgets/purchase_form_parts.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace corvanta {

namespace {

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    label->setProperty("authFieldLabel", true);
    return label;
}

} // namespace

PurchasePaymentScreen::PurchasePaymentScreen(AppContext &app, Router &router, QString purchaseId,
                                             QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(new PurchasePaymentProvider(*app.api, *app.translator, std::move(purchaseId), this))
{
    setObjectName(QStringLiteral("purchasePaymentScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    // The layout holds one widget at a time, _content, which build() replaces.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Called before load() so that the loading state is on screen while the request runs; at this
    // point the provider has no purchase to draw a form from.
    build();
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and carries on
    // after its task object is gone. That is why load() has to check whether the screen still
    // exists.
    load();
}

void PurchasePaymentScreen::changeEvent(QEvent *event)
{
    // The rebuild is queued because Qt is still passing the language event on to the child
    // widgets, which build() deletes on the spot.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &PurchasePaymentScreen::build, Qt::QueuedConnection);
}

const std::optional<StockPurchaseDetail> &PurchasePaymentScreen::purchase() const
{
    return _provider->purchase();
}

const QString &PurchasePaymentScreen::offlineSyncId() const
{
    return _provider->offlineSyncId();
}

bool PurchasePaymentScreen::inputsLocked() const
{
    return _provider->isLocked();
}

QString PurchasePaymentScreen::backTarget() const
{
    // The purchase's own page, "/purchases/" plus its id, is the fallback target. The header's
    // back button, the early exit in load() and a successful submit() all use this one answer, so
    // they lead to the same place.
    return ReturnToNavigation::backTargetOr(_router, QStringLiteral("/purchases/") +
                                                         _provider->purchaseId());
}

QCoro::Task<> PurchasePaymentScreen::load(bool quiet)
{
    // The screen can be closed while the request runs. The guard is tested after the await and
    // before any member is touched.
    QPointer self(this);
    const bool arrived = co_await _provider->load(quiet);
    if (!self)
        co_return;
    // When nothing arrived, this block is skipped and build() below shows either the provider's
    // error with a retry or, if an earlier load left a purchase, the form again.
    if (arrived) {
        const StockPurchaseDetail &purchase = *_provider->purchase();
        // Half a cent is the tolerance for rounding left over in a double: 0.004 outstanding
        // counts as paid and sends the user back, while 0.01 still opens the form.
        if (!mayRecordPurchases(_app) || purchase.outstanding() <= 0.005) {
            _router.go(backTarget());
            co_return;
        }
        // Done for the first purchase that arrives only. A later refresh finds _allocation set and
        // leaves it and _amount alone, so pulling the page down does not wipe what was typed.
        if (!_allocation) {
            _allocation =
                new PaymentAllocationProvider(purchase.items, purchase.outstanding(), this);
            // 1250 reads "1250" and 1250.5 "1250.5": the shortest text of the amount.
            _amount = QString::number(purchase.outstanding(), 'g', 15);
            // Connected once, together with the creation of _allocation. Doing it in build() would
            // add another connection with each rebuild, since neither the screen nor the
            // allocation is deleted there.
            connect(_allocation, &PaymentAllocationProvider::changed, this,
                    &PurchasePaymentScreen::updateTotals);
        }
    }
    build();
}

void PurchasePaymentScreen::build()
{
    // The labels and the button die with the old page, so the three pointers into it are cleared
    // with it. updateTotals() takes a null _payingNow as the sign that no form is up; a stale
    // pointer would pass that test.
    delete _content;
    _payingNow = nullptr;
    _remaining = nullptr;
    _send = nullptr;
    const Translator &translator = *_app.translator;
    // Without a purchase the page is a load state: loading as long as the provider has no error,
    // failed with its text and a retry once it has one. With a purchase _content is null here and
    // the form fills it.
    _content = _provider->purchase()
                   ? nullptr
                   : makeLoadStateWidget(translator, {.loading = !_provider->error(),
                                                      .failed = true,
                                                      .errorText = _provider->error(),
                                                      .onRetry = [this] { load(); }});
    if (!_content)
        _content = buildForm();
    layout()->addWidget(_content);
    // The form's figures are created blank and get their first text here. On the load state the
    // call returns at once.
    updateTotals();
}

QWidget *PurchasePaymentScreen::buildForm()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    // Read from the window at each build. The margins are added to the maximum width so that the
    // cards themselves can reach 896: the page is capped at 944 with margins of 24 and at 928 with
    // margins of 16.
    const int margin = window()->width() >= 768 ? 24 : 16;
    const CentredPage frame = makeCentredPage({.maxWidth = 896 + 2 * margin,
                                               .margins = QMargins(margin, 16, margin, 24),
                                               .spacing = 12,
                                               .fitsViewport = true});
    QVBoxLayout *column = frame.column;

    // A missing name and one of spaces only both end up empty here, so the subtitle falls back to
    // the "no vendor" text in either case.
    const QString vendor = _provider->purchase()->vendorName.value_or(QString()).trimmed();
    PageHeader::Options header;
    header.title = translator.tr(QStringLiteral("purchases.recordPayment"));
    header.subtitle =
        (vendor.isEmpty() ? translator.tr(QStringLiteral("purchases.noVendor")) : vendor) +
        QStringLiteral(" · ") + translator.tr(QStringLiteral("purchases.due")) + u' ' +
        formatTotal(_provider->purchase()->outstanding(), format);
    header.backTo = backTarget();
    header.router = &_router;
    // A quiet load, as for the pull gesture below. Both come back through load(), so a purchase
    // settled in the meantime closes this page too.
    header.onRefresh = [this] { return load(true); };
    column->addWidget(new PageHeader(translator, _app.api->cache(), header));

    // Nothing can be changed while a payment is on its way or not yet confirmed.
    const bool editable = !_provider->isLocked() && !_submitting;
    // The mode buttons are the only thing that changes _mode, which starts as total. Where they
    // are left out the payment therefore stays one amount for the whole purchase.
    if (_allocation->canPickProducts()) {
        auto *modes = new QWidget;
        modes->setObjectName(QStringLiteral("paymentModes"));
        modes->setEnabled(editable);
        auto *buttons = new QHBoxLayout(modes);
        buttons->setContentsMargins(0, 0, 0, 0);
        for (const auto &[mode, key, name] :
             {std::tuple{Mode::total, "purchases.payByTotal", "payByTotal"},
              std::tuple{Mode::products, "purchases.payByProduct", "payByProduct"}}) {
            auto *button = new QPushButton(translator.tr(QString::fromLatin1(key)));
            button->setObjectName(QString::fromLatin1(name));
            button->setProperty("variant", QStringLiteral("choice"));
            button->setCheckable(true);
            button->setChecked(_mode == mode);
            // The handler runs long after the loop has ended, so it captures its own copy of the
            // mode.
            const Mode chosen = mode;
            connect(button, &QPushButton::clicked, this, [this, chosen] {
                _mode = chosen;
                // Queued because build() deletes the button whose click is still being handled.
                QMetaObject::invokeMethod(this, &PurchasePaymentScreen::build,
                                          Qt::QueuedConnection);
            });
            buttons->addWidget(button, 1);
        }
        column->addWidget(modes);
    }
    QWidget *amountCard = _mode == Mode::products ? buildAllocationList() : buildAmountCard();
    amountCard->setEnabled(editable);
    column->addWidget(amountCard);
    column->addWidget(buildPayCard(editable));
    column->addStretch();
    // The page can be pulled at every width, beside the header's refresh button on large windows.
    return new AppRefreshIndicator(
        _app.api->cache(), [this] { return load(true); }, frame.scroll);
}

QWidget *PurchasePaymentScreen::buildAmountCard()
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("paymentAmountCard"));
    card->setProperty("purchaseCard", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->addWidget(caption(_app.translator->tr(QStringLiteral("expenses.amount"))));
    auto *amount = new DecimalField(2);
    amount->setObjectName(QStringLiteral("paymentAmount"));
    // The text is set before the signal is connected, so restoring _amount after a rebuild does
    // not run the handler, which would reach updateTotals() while the page is half built.
    amount->setText(_amount);
    amount->setMinimumHeight(56);
    connect(amount, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Kept as raw text rather than a number, so a half-typed amount comes back from a rebuild
        // exactly as it was. payingNow() parses it when a figure is needed.
        _amount = text;
        updateTotals();
    });
    column->addWidget(amount);
    return card;
}

QWidget *PurchasePaymentScreen::buildPayCard(bool editable)
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("paymentPayCard"));
    card->setProperty("purchaseCard", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(12);
    _payingNow = new QLabel;
    _payingNow->setObjectName(QStringLiteral("paymentPayingNow"));
    _payingNow->setProperty("textStyle", QStringLiteral("headlineSmall"));
    _remaining = new QLabel;
    _remaining->setObjectName(QStringLiteral("paymentRemaining"));
    // This figure changes only when the purchase is loaded again, and load() rebuilds the page, so
    // the label needs no pointer. The other two depend on the typing and are left to
    // updateTotals().
    auto *due = new QLabel(translator.tr(QStringLiteral("purchases.due")) + u' ' +
                           formatTotal(_provider->purchase()->outstanding(), format));
    due->setObjectName(QStringLiteral("paymentDue"));
    due->setProperty("muted", true);
    auto *totals = new QVBoxLayout;
    totals->setSpacing(4);
    totals->addWidget(caption(translator.tr(QStringLiteral("purchases.allocationTotal"))));
    totals->addWidget(_payingNow);
    totals->addWidget(due);
    totals->addWidget(_remaining);
    column->addLayout(totals);
    if (_provider->isLocked()) {
        auto *notice = new QLabel(translator.tr(QStringLiteral("purchases.paymentUnconfirmed")));
        notice->setObjectName(QStringLiteral("paymentUnconfirmed"));
        notice->setWordWrap(true);
        column->addWidget(notice);
    }
    column->addWidget(caption(translator.tr(QStringLiteral("expenses.paymentMethod"))));
    auto *grid = new PaymentMethodGrid(translator, purchaseTenderCodes(_app));
    grid->setSelected(_method);
    grid->setEnabled(editable);
    connect(grid, &PaymentMethodGrid::chosen, this,
            [this](const QString &code) { _method = code; });
    column->addWidget(grid);
    column->addWidget(caption(translator.tr(QStringLiteral("expenses.notes"))));
    auto *notes = new QPlainTextEdit(_notes);
    notes->setObjectName(QStringLiteral("paymentNotes"));
    // Tab moves on to the next control instead of putting a tab character into the notes.
    notes->setTabChangesFocus(true);
    notes->setEnabled(editable);
    const int lineHeight = notes->fontMetrics().lineSpacing();
    // Room for three to four lines of text plus 20 pixels: with a line spacing of 16 the field is
    // between 68 and 84 high and scrolls beyond that.
    notes->setMinimumHeight(3 * lineHeight + 20);
    notes->setMaximumHeight(4 * lineHeight + 20);
    connect(notes, &QPlainTextEdit::textChanged, this,
            [this, notes] { _notes = notes->toPlainText(); });
    column->addWidget(notes);
    // While the provider is locked the inputs are disabled but this button is not, because
    // updateTotals() looks at _submitting and not at the lock. The user can send again, with the
    // fields still holding what the first attempt sent.
    auto *send = new QPushButton(translator.tr(_provider->isLocked()
                                                   ? QStringLiteral("purchases.retryPayment")
                                                   : QStringLiteral("purchases.recordPayment")));
    send->setObjectName(QStringLiteral("paymentSubmit"));
    send->setMinimumHeight(52);
    send->setIcon(_submitting
                      ? ProgressRing::toIcon(18, 2, QColor(AppColors::onPrimary))
                      : IconView::toIcon(AppIcons::checkCircle, 18, QColor(AppColors::onPrimary)));
    _send = send;
    connect(send, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(send);
    return card;
}

QWidget *PurchasePaymentScreen::buildAllocationList()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    auto *list = new QFrame;
    list->setObjectName(QStringLiteral("allocationList"));
    list->setProperty("purchaseCard", true);
    auto *grid = new QGridLayout(list);
    grid->setContentsMargins(14, 12, 14, 12);
    // Holds the next free grid row. The hint takes row 0; a settled item takes one row, an open
    // one three (name, amount, error line), with a divider before each item but the first. With a
    // settled item followed by an open one: name in row 1, divider in 2, name in 3, amount in 4,
    // error line in 5.
    int line = 0;
    auto *hint = new QLabel(translator.tr(QStringLiteral("purchases.allocateHint")));
    hint->setObjectName(QStringLiteral("allocationHint"));
    hint->setProperty("formHint", true);
    hint->setWordWrap(true);
    grid->addWidget(hint, line++, 0, 1, 3);
    for (const AllocationRow &row : _allocation->rows()) {
        // After the hint the counter is 1, so the first item gets no divider above it.
        if (line > 1)
            grid->addWidget(purchaseRowDivider(), line++, 0, 1, 3);
        // A copy, because the handlers below outlive both the loop and the row reference.
        const QString id = row.purchaseItemId;
        auto *name = new QLabel(row.productName);
        name->setTextFormat(Qt::PlainText);
        name->setProperty("textStyle", QStringLiteral("titleSmall"));
        grid->addWidget(name, line, 0);
        auto *due =
            new QLabel(row.isSettled() ? translator.tr(QStringLiteral("purchases.itemFullyPaid"))
                                       : translator.tr(QStringLiteral("purchases.itemDue")) + u' ' +
                                             formatMoney(row.due, format));
        due->setProperty("movement",
                         row.isSettled() ? QStringLiteral("in") : QStringLiteral("out"));
        grid->addWidget(due, line, 1, 1, 2, Qt::AlignRight);
        ++line;
        // A settled line has nothing left to pay, so it gets no field, no button and no error
        // line.
        if (row.isSettled())
            continue;
        auto *amount = new DecimalField(2);
        amount->setObjectName(QStringLiteral("allocation_") + id);
        amount->setPlaceholderText(QStringLiteral("0"));
        amount->setProperty("allocationAmount", true);
        amount->setText(row.text);
        connect(amount, &QLineEdit::textChanged, this,
                [this, id](const QString &text) { _allocation->setText(id, text); });
        auto *full = new QPushButton(translator.tr(QStringLiteral("purchases.payFull")));
        full->setObjectName(QStringLiteral("allocationFull_") + id);
        full->setProperty("variant", QStringLiteral("outlined"));
        connect(full, &QPushButton::clicked, this, [this, id, amount] {
            // The field does not listen to the provider, so after filling the row the handler
            // looks it up again by id and copies its new text into the field.
            _allocation->fillRow(id);
            for (const AllocationRow &each : _allocation->rows()) {
                if (each.purchaseItemId == id)
                    amount->setText(each.text);
            }
        });
        grid->addWidget(amount, line, 0, 1, 2);
        grid->addWidget(full, line, 2);
        ++line;
        auto *over = new QLabel(translator.tr(QStringLiteral("purchases.allocationExceedsItem")));
        over->setObjectName(QStringLiteral("allocationError_") + id);
        over->setProperty("tone", QStringLiteral("error"));
        grid->addWidget(over, line++, 0, 1, 3);
        // The line and the red frame follow each keystroke without redrawing the list.
        const auto showExcess = [this, id, amount, over] {
            const auto found = std::find_if(
                _allocation->rows().begin(), _allocation->rows().end(),
                [&id](const AllocationRow &each) { return each.purchaseItemId == id; });
            const bool exceeds = found != _allocation->rows().end() && found->exceedsDue();
            over->setVisible(exceeds);
            amount->setProperty("invalid", exceeds);
            // Style sheet rules that test a property are not applied again when the property
            // changes; the repolish makes the red frame appear or go.
            repolish(amount);
        };
        // The error label is the context object, so the connection ends when a rebuild deletes the
        // page. With the screen as context, old handlers would go on writing to deleted widgets,
        // because _allocation lives on.
        connect(_allocation, &PaymentAllocationProvider::changed, over, showExcess);
        // Run once by hand, since a rebuild can restore a text that already exceeds the line and
        // no change signal announces it.
        showExcess();
    }
    grid->setColumnStretch(0, 1);
    return list;
}

double PurchasePaymentScreen::payingNow() const
{
    if (_mode == Mode::products)
        return _allocation->allocatedTotal();
    return toMoney(parseDecimal(_amount));
}

void PurchasePaymentScreen::updateTotals()
{
    if (!_payingNow || !_provider->purchase())
        return;
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const double paying = payingNow();
    // Paying 30 of 100 leaves 70. Paying 120 gives -20: the label then shows 0, because negative
    // values are cut off for display, and the sign only switches the label to its "out" look.
    const double remaining = toMoney(_provider->purchase()->outstanding() - paying);
    _payingNow->setText(formatMoney(paying, format));
    _remaining->setText(translator.tr(QStringLiteral("purchases.remainingAfter")) + u' ' +
                        formatTotal(std::max(remaining, 0.0), format));
    _remaining->setProperty("movement", remaining < -0.005 ? QStringLiteral("out") : QString());
    repolish(_remaining);
    // Lines that owe less than typed, or nothing typed at all, keep the payment from going.
    _send->setEnabled(!_submitting && (_mode == Mode::total || _allocation->isValid()));
}

QCoro::Task<> PurchasePaymentScreen::submit()
{
    // The flag stops a second call while the first still awaits its answer; without a purchase
    // there is no due to compare with.
    if (_submitting || !_provider->purchase())
        co_return;
    QPointer self(this);
    const Translator &translator = *_app.translator;
    PaymentRequest payment;
    if (_mode == Mode::products) {
        // The first problem that applies is the one shown: nothing allocated, then a sum above
        // what the purchase owes, then a single line above its own due. The send button is already
        // disabled for an invalid allocation, but submit() is public and can be called without it.
        const char *problem = _allocation->allocatedTotal() <= 0 ? "purchases.allocationRequired"
                              : _allocation->exceedsHeaderDue()  ? "purchases.paymentExceedsDue"
                              : !_allocation->isValid()          ? "purchases.allocationExceedsItem"
                                                                 : nullptr;
        if (problem) {
            AppToast::error(this, translator.tr(QString::fromLatin1(problem)));
            co_return;
        }
        // The amount sent is the sum of the allocations, not the text in _amount, which may still
        // hold a figure from the other mode.
        payment.allocations = _allocation->toPayload();
        payment.amount = _allocation->allocatedTotal();
    } else {
        payment.amount = payingNow();
        if (payment.amount <= 0) {
            AppToast::error(this, translator.tr(QStringLiteral("expenses.amountRequired")));
            co_return;
        }
        if (payment.amount > _provider->purchase()->outstanding()) {
            AppToast::error(this, translator.tr(QStringLiteral("purchases.paymentExceedsDue")));
            co_return;
        }
    }
    payment.paymentMethod = _method;
    payment.notes = _notes.trimmed();
    // Set before the rebuild, because buildForm() and updateTotals() read it to disable the inputs
    // and the button and to show the ring in place of the check mark.
    _submitting = true;
    build();
    const std::optional<QString> problem = co_await _provider->record(std::move(payment));
    if (!self)
        co_return;
    // _submitting stays true on this path, so the page takes no second payment while the router
    // leaves it.
    if (!problem) {
        AppToast::success(this, translator.tr(QStringLiteral("purchases.paymentSuccess")));
        _router.go(backTarget());
        co_return;
    }
    // Cleared before the rebuild. Whether the inputs open again then depends on the provider's
    // lock alone: a refused payment can be corrected, an unconfirmed one only sent again.
    _submitting = false;
    AppToast::error(this, *problem);
    build();
}

} // namespace corvanta
