#include "features/purchases/screens/purchase_detail_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/shop/purchase_undo.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/stat_card.h"
#include "features/purchases/utils/purchase_access.h"
#include "features/purchases/widgets/purchase_edit_dialog.h"
#include "features/purchases/widgets/purchase_status_badge.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QLabel *plain(const QString &text, const char *objectName = nullptr)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

QLabel *sectionLabel(const QString &text)
{
    auto *label = plain(text.toUpper());
    label->setProperty("textStyle", QStringLiteral("titleSmall"));
    label->setProperty("muted", true);
    return label;
}

QFrame *panel()
{
    auto *frame = new QFrame;
    frame->setProperty("purchaseCard", true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    return frame;
}

QString vendorTitle(const StockPurchase &purchase, const Translator &translator)
{
    const QString name = purchase.vendorName.value_or(QString()).trimmed();
    return name.isEmpty() ? translator.tr(QStringLiteral("purchases.noVendor")) : name;
}

} // namespace

PurchaseDetailScreen::PurchaseDetailScreen(AppContext &app, Router &router, QString purchaseId,
                                           QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _purchaseId(std::move(purchaseId))
    , _api(*app.api)
{
    setObjectName(QStringLiteral("purchaseDetailScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    build();
    load();
}

void PurchaseDetailScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &PurchaseDetailScreen::build, Qt::QueuedConnection);
}

QCoro::Task<> PurchaseDetailScreen::load(bool quiet)
{
    QPointer self(this);
    if (!quiet) {
        _loading = true;
        _purchase.reset();
        build();
    }
    try {
        const QString id = _purchaseId;
        StockPurchaseDetail detail = co_await _api.getPurchaseDetail(id);
        if (!self)
            co_return;
        _purchase = std::move(detail);
        _error.reset();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("purchases: detail"));
        if (!self)
            co_return;
        const Translator &translator = *_app.translator;
        const QString text =
            writeErrorMessage(translator, failure, translator.tr(QStringLiteral("common.error")));
        // A purchase already shown stays: the failure is told, not put in its place.
        if (quiet && _purchase)
            AppToast::error(this, translator.tr(QStringLiteral("purchases.reloadFailed")));
        else
            _error = text;
    }
    _loading = false;
    build();
}

void PurchaseDetailScreen::build()
{
    delete _content;
    const Translator &translator = *_app.translator;
    _content =
        _purchase
            ? nullptr
            : makeLoadStateWidget(
                  translator, {.loading = _loading,
                               .failed = true,
                               .errorText = _error,
                               .onRetry = [this] { load(); },
                               .loadingLabel = translator.tr(QStringLiteral("purchases.loading"))});
    if (!_content)
        _content = buildContent();
    layout()->addWidget(_content);
}

QWidget *PurchaseDetailScreen::buildContent()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const StockPurchaseDetail &purchase = *_purchase;
    const bool mayPay = mayRecordPurchases(_app);
    const bool mayDelete = mayDeletePurchases(_app);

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
    const int margin = window()->width() >= 768 ? 24 : 16;
    column->setContentsMargins(margin, 16, margin, 24);
    column->setSpacing(14);

    auto *actions = new QWidget;
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->addWidget(purchaseStatusBadge(translator, purchase.paymentStatus));
    if (mayPay) {
        auto *editButton = new QPushButton(translator.tr(QStringLiteral("common.edit")));
        editButton->setObjectName(QStringLiteral("purchaseEdit"));
        editButton->setProperty("variant", QStringLiteral("outlined"));
        connect(editButton, &QPushButton::clicked, this, [this] { openEdit(); });
        actionRow->addWidget(editButton);
    }
    if (mayDelete) {
        auto *remove = new QPushButton(translator.tr(QStringLiteral("common.delete")));
        remove->setObjectName(QStringLiteral("purchaseDelete"));
        remove->setProperty("variant", QStringLiteral("outlined"));
        connect(remove, &QPushButton::clicked, this, [this] { confirmDelete(); });
        actionRow->addWidget(remove);
    }
    PageHeader::Options header;
    header.title = vendorTitle(purchase, translator);
    QStringList subtitle{formatShopDate(purchase.purchaseDate, format.language)};
    if (purchase.invoiceNumber && !purchase.invoiceNumber->isEmpty())
        subtitle.append(translator.tr(QStringLiteral("purchases.colInvoice")) + u' ' +
                        *purchase.invoiceNumber);
    header.subtitle = subtitle.join(QStringLiteral(" · "));
    header.backTo = QStringLiteral("/purchases");
    header.actions = actions;
    header.onRefresh = [this] { return load(true); };
    auto *pageHeader = new PageHeader(translator, _app.api->cache(), header);
    connect(pageHeader, &PageHeader::backRequested, this,
            [this](const QString &fallback) { ReturnToNavigation::goBackOr(_router, fallback); });
    column->addWidget(pageHeader);

    const double outstanding = purchase.outstanding();
    auto *money = new QWidget;
    money->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *moneyRow = new QHBoxLayout(money);
    moneyRow->setContentsMargins(0, 0, 0, 0);
    const auto figure = [&](const char *name, const char *label, double value, StatTone tone,
                            char16_t icon) {
        StatCard::Options options;
        options.icon = icon;
        options.tone = tone;
        options.label = translator.tr(QString::fromLatin1(label));
        options.value = formatTotal(value, format);
        auto *card = new StatCard(options);
        card->setObjectName(QString::fromLatin1(name));
        moneyRow->addWidget(card, 1);
    };
    figure("purchaseTotal", "purchases.grandTotal", purchase.totalAmount, StatTone::slate,
           AppIcons::receiptLong);
    figure("purchasePaid", "purchases.paid", purchase.paidAmount, StatTone::emerald,
           AppIcons::checkCircle);
    figure("purchaseDue", "purchases.due", outstanding,
           outstanding > 0.005 ? StatTone::rose : StatTone::slate, AppIcons::payments);
    column->addWidget(money);

    if (mayPay && outstanding > 0.005) {
        auto *pay = new QPushButton(translator.tr(QStringLiteral("purchases.recordPayment")));
        pay->setObjectName(QStringLiteral("purchaseRecordPayment"));
        connect(pay, &QPushButton::clicked, this, [this] {
            const QString target =
                QStringLiteral("/purchases/") + _purchaseId + QStringLiteral("/pay");
            ReturnToNavigation::goWithReturn(_router, target);
        });
        column->addWidget(pay);
    }

    column->addWidget(sectionLabel(translator.tr(QStringLiteral("purchases.items")) +
                                   QStringLiteral(" (") +
                                   formatNumber(purchase.items.size(), format) + u')'));
    QFrame *items = panel();
    for (const StockPurchaseItem &item : purchase.items)
        items->layout()->addWidget(itemRow(item));
    column->addWidget(items);
    if (purchase.unallocated() > 0.005)
        column->addWidget(plain(translator.tr(QStringLiteral("purchases.unallocated")) +
                                    QStringLiteral(": ") +
                                    formatTotal(purchase.unallocated(), format),
                                "purchaseUnallocated"));

    column->addWidget(sectionLabel(translator.tr(QStringLiteral("purchases.paymentHistory")) +
                                   QStringLiteral(" (") +
                                   formatNumber(purchase.payments.size(), format) + u')'));
    QFrame *payments = panel();
    const Instant shopNow = localNow(*_app.clock, purchaseTimeZone(_app));
    bool someCannotBeUndone = false;
    for (const StockPurchasePayment &payment : purchase.payments) {
        const bool undoable = canUndoPayment(payment.createdAt, shopNow);
        someCannotBeUndone = someCannotBeUndone || !undoable;
        payments->layout()->addWidget(paymentRow(payment, mayDelete && undoable));
    }
    if (purchase.payments.isEmpty())
        payments->layout()->addWidget(plain(translator.tr(QStringLiteral("purchases.noPayments"))));
    column->addWidget(payments);
    if (mayDelete && someCannotBeUndone) {
        QLabel *hint =
            plain(translator.tr(QStringLiteral("purchases.undoWindowHint")), "purchaseUndoHint");
        hint->setProperty("muted", true);
        column->addWidget(hint);
    }

    if (purchase.notes && !purchase.notes->trimmed().isEmpty()) {
        column->addWidget(sectionLabel(translator.tr(QStringLiteral("expenses.notes"))));
        QFrame *notes = panel();
        notes->layout()->addWidget(plain(u'"' + *purchase.notes + u'"', "purchaseNotes"));
        column->addWidget(notes);
    }
    QString footer = formatShopDate(purchase.createdAt, format.language);
    if (purchase.userName && !purchase.userName->isEmpty())
        footer = translator.tr(QStringLiteral("activity.by")) + u' ' + *purchase.userName +
                 QStringLiteral(" · ") + footer;
    QLabel *meta = plain(footer.toUpper());
    meta->setAlignment(Qt::AlignCenter);
    meta->setProperty("muted", true);
    column->addWidget(meta);
    column->addStretch();
    return scroll;
}

QWidget *PurchaseDetailScreen::itemRow(const StockPurchaseItem &item)
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    auto *row = new QWidget;
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(plain(item.productName, "purchaseItemName"), 0, 0);
    QLabel *amounts = plain((formatNumber(item.quantity, format) + QStringLiteral(" × ") +
                             formatMoney(item.unitCost, format))
                                .toUpper());
    amounts->setProperty("muted", true);
    grid->addWidget(amounts, 1, 0);
    QLabel *total = plain(formatMoney(item.total, format));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(total, 0, 1);
    QLabel *due = item.isSettled() ? plain(translator.tr(QStringLiteral("purchases.itemFullyPaid")))
                                   : plain(translator.tr(QStringLiteral("purchases.itemDue")) +
                                           u' ' + formatMoney(item.due(), format));
    due->setObjectName(QStringLiteral("purchaseItemDue"));
    due->setProperty("movement", item.isSettled() ? QStringLiteral("in") : QStringLiteral("out"));
    due->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(due, 1, 1);
    grid->setColumnStretch(0, 1);
    return row;
}

QWidget *PurchaseDetailScreen::paymentRow(const StockPurchasePayment &payment, bool mayUndo)
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("purchasePayment"));
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    QLabel *amount = plain(QStringLiteral("+ ") + formatMoney(payment.amount, format));
    amount->setProperty("movement", QStringLiteral("in"));
    grid->addWidget(amount, 0, 0);
    QStringList meta{formatShopDate(payment.paidAt, format.language).toUpper(),
                     purchasePaymentMethodLabel(translator, payment.paymentMethod).toUpper()};
    if (payment.userName && !payment.userName->isEmpty())
        meta.append(translator.tr(QStringLiteral("activity.by")) + u' ' + *payment.userName);
    QLabel *metaLine = plain(meta.join(QStringLiteral(" • ")));
    metaLine->setProperty("muted", true);
    grid->addWidget(metaLine, 1, 0);
    if (!payment.allocations.isEmpty()) {
        QStringList parts;
        for (const StockPurchasePaymentAllocation &allocation : payment.allocations)
            parts.append(allocation.productName + QStringLiteral(" · ") +
                         formatMoney(allocation.amount, format));
        QLabel *allocations = plain(translator.tr(QStringLiteral("purchases.allocatedTo")) + u' ' +
                                    parts.join(QStringLiteral(", ")));
        allocations->setProperty("muted", true);
        grid->addWidget(allocations, 2, 0);
    }
    if (mayUndo) {
        auto *undo = new QPushButton(translator.tr(QStringLiteral("purchases.undoPayment")));
        undo->setObjectName(QStringLiteral("purchaseUndo_") + payment.id);
        undo->setProperty("variant", QStringLiteral("text"));
        connect(undo, &QPushButton::clicked, this, [this, payment] { confirmUndo(payment); });
        grid->addWidget(undo, 0, 1, 2, 1);
    }
    grid->setColumnStretch(0, 1);
    return row;
}

QCoro::Task<> PurchaseDetailScreen::openEdit()
{
    if (!_purchase)
        co_return;
    QPointer self(this);
    QStringList names;
    try {
        names = co_await _api.getVendorNames();
    } catch (...) {
        // Suggestions only: the dialog works without them.
        ErrorReporter::report(std::current_exception(), QStringLiteral("purchases: vendors"));
    }
    if (!self || !_purchase)
        co_return;
    const StockPurchaseDetail purchase = *_purchase;
    const bool saved = co_await PurchaseEditDialog::show(this, _app, purchase, names);
    if (self && saved)
        load();
}

QCoro::Task<> PurchaseDetailScreen::confirmDelete()
{
    if (!_purchase)
        co_return;
    QPointer self(this);
    const Translator &translator = *_app.translator;
    ConfirmationOptions options;
    options.title = translator.tr(QStringLiteral("purchases.deleteTitle"));
    options.message = translator.tr(QStringLiteral("purchases.deleteDesc"));
    options.confirmText = translator.tr(QStringLiteral("common.delete"));
    options.variant = ConfirmationVariant::destructive;
    const bool confirmed = co_await showConfirmationDialog(this, std::move(options));
    if (!self || !confirmed)
        co_return;
    try {
        const QString id = _purchaseId;
        co_await _api.deletePurchase(id);
        if (!self)
            co_return;
        AppToast::success(this, translator.tr(QStringLiteral("purchases.deleteSuccess")));
        ReturnToNavigation::goBackOr(_router, QStringLiteral("/purchases"));
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("purchases: delete"));
        if (self)
            AppToast::error(
                this, writeErrorMessage(translator, failure,
                                        translator.tr(QStringLiteral("purchases.deleteError"))));
    }
}

QCoro::Task<> PurchaseDetailScreen::confirmUndo(StockPurchasePayment payment)
{
    if (!_purchase)
        co_return;
    QPointer self(this);
    const Translator &translator = *_app.translator;
    ConfirmationOptions options;
    options.title = translator.tr(QStringLiteral("purchases.undoTitle"));
    options.message = translator.trParams(
        QStringLiteral("purchases.undoDesc"),
        {{QStringLiteral("amount"), formatMoney(payment.amount, *_app.format)}});
    options.confirmText = translator.tr(QStringLiteral("purchases.undoPayment"));
    options.variant = ConfirmationVariant::destructive;
    const bool confirmed = co_await showConfirmationDialog(this, std::move(options));
    if (!self || !confirmed)
        co_return;
    try {
        const QString id = _purchaseId;
        const QString paymentId = payment.id;
        co_await _api.deletePayment(id, paymentId);
        if (!self)
            co_return;
        AppToast::success(this, translator.tr(QStringLiteral("purchases.undoSuccess")));
        load();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("purchases: undo"));
        if (self)
            AppToast::error(
                this, writeErrorMessage(translator, failure,
                                        translator.tr(QStringLiteral("purchases.undoError"))));
    }
}

} // namespace corvanta
