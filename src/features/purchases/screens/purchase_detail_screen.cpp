/*
 * Draws one stock purchase with its money figures, items, payments and notes, and the actions the
 * user's rights allow. Data flows one way: the provider emits changed(), and build() deletes the
 * old content and makes new content from the provider's state and the window's width. Widgets are
 * not updated in place, so the row and button helpers are plain builders. The edit, delete and
 * undo actions are coroutines that wait for a dialog and then reload or leave the page, checking
 * after each wait that the screen still exists.
 */
#include "features/purchases/screens/purchase_detail_screen.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/shop/purchase_undo.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/centred_page.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/load_state_view.h"
#include "core/widgets/page_header.h"
#include "core/widgets/stat_meter.h"
#include "core/widgets/window_size.h"
#include "features/purchases/providers/purchase_detail_provider.h"
#include "features/purchases/providers/vendor_names_provider.h"
#include "features/purchases/utils/purchase_access.h"
#include "features/purchases/widgets/purchase_edit_dialog.h"
#include "features/purchases/widgets/purchase_form_parts.h"
#include "features/purchases/widgets/purchase_money_card.h"
#include "features/purchases/widgets/purchase_status_badge.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace corvanta {

namespace {

// Used for shop data as well as translations. Qt's default, AutoText, would render a name such as
// "<b>x</b>" as markup; PlainText shows it as typed. The label has no parent until a layout takes
// it, so each caller must add it to one.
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

// The column is the frame's layout(), which callers use to add rows and change margins, so the
// frame must keep it.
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

// A round icon button of the page: "plain" or "danger" in its `purchaseCircle` look.
QToolButton *circleButton(const char *objectName, char16_t glyph, QRgb colour, const char *look,
                          const QString &label)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(objectName));
    button->setProperty("purchaseCircle", QString::fromLatin1(look));
    button->setIcon(IconView::toIcon(glyph, 18, QColor(colour)));
    button->setIconSize(QSize(18, 18));
    // The button has an icon and no text, so this label is all that a tooltip or a screen reader
    // can tell about it.
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

IconView *tile(char16_t glyph, QRgb ink, QRgb fill)
{
    auto *icon = new IconView(glyph, 18, QColor(ink));
    icon->setBadge({QColor(fill), 36, 10});
    return icon;
}

// Rounds to the nearest cent: 0.29 * 100 comes out just below 29 in binary, and a plain cast would
// cut it to 28. The result must fit an int, so amounts have to stay below about 21.4 million.
int cents(double amount)
{
    return int(std::lround(amount * 100));
}

// Gives 0, 1 or 2 from the narrowest to the widest window. The value is also the index into
// kPurchaseTitleSizes, so the two must keep the same number of steps.
int purchaseWidthClass(int windowWidth)
{
    return windowWidth >= Breakpoints::wide ? 2 : windowWidth >= Breakpoints::medium ? 1 : 0;
}

// The vendor's name leads the page in a larger type than other page titles.
constexpr std::array<int, 3> kPurchaseTitleSizes{20, 24, 30};

} // namespace

PurchaseDetailScreen::PurchaseDetailScreen(AppContext &app, Router &router, QString purchaseId,
                                           QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _router(router)
    , _provider(new PurchaseDetailProvider(*app.api, *app.translator, std::move(purchaseId), this))
    , _vendors(new VendorNamesProvider(*app.api, this))
{
    setObjectName(QStringLiteral("purchaseDetailScreen"));
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    // build() needs this layout and _windowSize, so load(), which triggers the first build, comes
    // after both.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    connect(_provider, &PurchaseDetailProvider::changed, this, &PurchaseDetailScreen::build);
    // The actions and the title's size differ between a phone, a tablet and a desk.
    _windowSize = new WindowSize(this, [this](QSize size) {
        if (purchaseWidthClass(size.width()) != _widthClass)
            QMetaObject::invokeMethod(this, &PurchaseDetailScreen::build, Qt::QueuedConnection);
    });
    // The load draws the page as it starts.
    load();
    // Fetched early so the names can be there when the edit dialog opens; the page does not wait
    // for them and is not rebuilt by them.
    _vendors->load();
}

const std::optional<StockPurchaseDetail> &PurchaseDetailScreen::purchase() const
{
    return _provider->purchase();
}

bool PurchaseDetailScreen::loading() const
{
    return _provider->isLoading();
}

void PurchaseDetailScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Texts are fixed when the widgets are made, so a new language needs a rebuild. Queued,
    // because build() deletes child widgets and must not do so while this event is still being
    // delivered.
    if (event->type() == QEvent::LanguageChange)
        QMetaObject::invokeMethod(this, &PurchaseDetailScreen::build, Qt::QueuedConnection);
}

QCoro::Task<> PurchaseDetailScreen::load(bool quiet)
{
    return _provider->load(quiet);
}

void PurchaseDetailScreen::build()
{
    // Deleting the old content takes its child widgets and their connections with it and removes
    // it from the layout, so the new content stands there alone.
    delete _content;
    // Set before any widget is made: margins, title size and the place of the actions all read it.
    _widthClass = purchaseWidthClass(_windowSize->width());
    const Translator &translator = *_app.translator;
    // Without a purchase the page is either loading or failed, hence the fixed failed flag. Once
    // there is a purchase this widget is skipped, so neither a running load nor an error replaces
    // the page.
    _content =
        purchase()
            ? nullptr
            : makeLoadStateWidget(
                  translator, {.loading = _provider->isLoading(),
                               .failed = true,
                               .errorText = _provider->error(),
                               .onRetry = [this] { load(); },
                               .loadingLabel = translator.tr(QStringLiteral("purchases.loading"))});
    // buildContent() reads the purchase without a test, so it may run only when there is one.
    if (!_content)
        _content = buildContent();
    layout()->addWidget(_content);
}

QWidget *PurchaseDetailScreen::buildContent()
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    const StockPurchaseDetail &purchase = *_provider->purchase();
    // The first right covers the payment button, the edit button and the vendor link, the second
    // delete and undo.
    const bool mayPay = mayRecordPurchases(_app);
    const bool mayDelete = mayDeletePurchases(_app);

    const int margin = _widthClass == 2 ? 24 : 16;
    const bool narrow = _widthClass == 0;
    // 896 plus twice the side margin of 24 that the widest class uses.
    const CentredPage frame = makeCentredPage({.maxWidth = 896 + 48,
                                               .margins = QMargins(margin, 16, margin, 24),
                                               .spacing = 14,
                                               .fitsViewport = true});
    QVBoxLayout *column = frame.column;

    PageHeader::Options header;
    header.title = vendorTitle(purchase, translator);
    header.titleSizes = kPurchaseTitleSizes;
    const QString supplierId = purchase.supplierId.value_or(QString());
    if (mayPay && !supplierId.isEmpty())
        header.titleWidget = vendorLink(header.title, supplierId);
    // The invoice number is added only when there is one: "A-17" gives the date followed by " ·
    // #A-17".
    QString subtitle = formatShopDate(purchase.purchaseDate, format.language);
    if (purchase.invoiceNumber && !purchase.invoiceNumber->isEmpty())
        subtitle += QStringLiteral(" · #") + *purchase.invoiceNumber;
    header.subtitle = subtitle;
    header.backTo = QStringLiteral("/purchases");
    header.router = &_router;
    // On wider windows the actions belong to the header, on a phone they are a row of the column,
    // so actionButtons() runs once per build.
    if (!narrow)
        header.actions = actionButtons(false);
    header.onRefresh = [this] { return load(true); };
    auto *pageHeader = new PageHeader(translator, _app.api->cache(), header);
    column->addWidget(pageHeader);
    if (narrow)
        column->addWidget(actionButtons(true));

    const double outstanding = purchase.outstanding();
    auto *money = new QWidget;
    // Ignored means the row asks for no width of its own, so long amounts cannot push the page
    // wider than the window.
    money->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *moneyRow = new QHBoxLayout(money);
    moneyRow->setContentsMargins(0, 0, 0, 0);
    moneyRow->setSpacing(narrow ? 8 : 12);
    // Each card gets stretch 1, so the three share the spare width equally. The lambda captures by
    // reference and is called only inside this function.
    const auto figure = [&](const char *name, const char *label, double value, QRgb ink,
                            std::optional<QRgb> tint) {
        auto *card = new PurchaseMoneyCard({.label = translator.tr(QString::fromLatin1(label)),
                                            .amount = formatTotal(value, format),
                                            .ink = ink,
                                            .tint = tint,
                                            .wide = !narrow});
        card->setObjectName(QString::fromLatin1(name));
        moneyRow->addWidget(card, 1);
    };
    // What was paid and what is still owed stand on their hue; a due that is settled (or
    // overpaid) is plain grey.
    const bool owes = outstanding > 0.005;
    figure("purchaseTotal", "purchases.grandTotal", purchase.totalAmount, AppColors::text,
           std::nullopt);
    figure("purchasePaid", "purchases.paid", purchase.paidAmount, AppColors::emerald700,
           AppColors::emerald600);
    figure("purchaseDue", "purchases.due", outstanding,
           owes ? AppColors::rose700 : AppColors::muted,
           owes ? std::optional<QRgb>(AppColors::rose500) : std::nullopt);
    column->addWidget(money);

    // Half a cent is the limit behind owes, which absorbs leftovers of double arithmetic: with
    // 0.004 outstanding there is no button, with 0.01 there is.
    if (mayPay && owes) {
        auto *pay = new QPushButton(translator.tr(QStringLiteral("purchases.recordPayment")));
        pay->setObjectName(QStringLiteral("purchaseRecordPayment"));
        pay->setIcon(IconView::toIcon(AppIcons::payments, 18, QColor(AppColors::onPrimary)));
        pay->setMinimumHeight(48);
        connect(pay, &QPushButton::clicked, this, [this] {
            const QString target =
                QStringLiteral("/purchases/") + _provider->purchaseId() + QStringLiteral("/pay");
            ReturnToNavigation::goWithReturn(_router, target);
        });
        column->addWidget(pay);
    }

    column->addWidget(sectionLabel(translator.tr(QStringLiteral("purchases.items")) +
                                   QStringLiteral(" (") +
                                   formatNumber(purchase.items.size(), format) + u')'));
    QFrame *items = panel();
    for (const StockPurchaseItem &item : purchase.items)
        addPartedRow(*items->layout(), itemRow(item));
    column->addWidget(items);
    // The same half cent limit keeps rounding leftovers from bringing up this line.
    if (purchase.unallocated() > 0.005)
        column->addWidget(plain(translator.tr(QStringLiteral("purchases.unallocated")) +
                                    QStringLiteral(": ") +
                                    formatTotal(purchase.unallocated(), format),
                                "purchaseUnallocated"));

    column->addWidget(sectionLabel(translator.tr(QStringLiteral("purchases.paymentHistory")) +
                                   QStringLiteral(" (") +
                                   formatNumber(purchase.payments.size(), format) + u')'));
    QFrame *payments = panel();
    // Taken once, so all payments are judged against the same moment, in the time zone used for
    // purchases.
    const Instant shopNow = localNow(*_app.clock, purchaseTimeZone(_app));
    bool someCannotBeUndone = false;
    for (const StockPurchasePayment &payment : purchase.payments) {
        // The undo limit is judged by createdAt, while the row shows paidAt, so the date a user
        // reads there is not the one that counts.
        const bool undoable = canUndoPayment(payment.createdAt, shopNow);
        // Once true it stays true: of two payments with one past the limit, one row can have a
        // button and the hint below still appears.
        someCannotBeUndone = someCannotBeUndone || !undoable;
        addPartedRow(*payments->layout(), paymentRow(payment, mayDelete && undoable));
    }
    // The loop added nothing in this case, so the panel holds just the icon and the text, with 24
    // instead of 12 above and below.
    if (purchase.payments.isEmpty()) {
        payments->setObjectName(QStringLiteral("purchaseNoPayments"));
        payments->layout()->setContentsMargins(16, 24, 16, 24);
        payments->layout()->addWidget(
            new IconView(AppIcons::receiptLong, 28, QColor(AppColors::muted)));
        payments->layout()->setAlignment(Qt::AlignHCenter);
        QLabel *none = plain(translator.tr(QStringLiteral("purchases.noPayments")));
        none->setAlignment(Qt::AlignCenter);
        none->setProperty("muted", true);
        payments->layout()->addWidget(none);
    }
    column->addWidget(payments);
    // Shown only to those who may delete; the others get no undo button on any payment, so a hint
    // about a missing one would puzzle them.
    if (mayDelete && someCannotBeUndone) {
        QLabel *hint =
            plain(translator.tr(QStringLiteral("purchases.undoWindowHint")), "purchaseUndoHint");
        hint->setProperty("muted", true);
        column->addWidget(hint);
    }

    // Trimmed only for the test: blanks alone give no section, while real notes are shown as
    // stored, in quotes.
    if (purchase.notes && !purchase.notes->trimmed().isEmpty()) {
        column->addWidget(sectionLabel(translator.tr(QStringLiteral("expenses.notes"))));
        QFrame *notes = panel();
        QLabel *text = plain(u'"' + *purchase.notes + u'"', "purchaseNotes");
        text->setProperty("purchaseNotes", true);
        notes->layout()->addWidget(text);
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
    // The page can be pulled at every width, beside the header's refresh button on large windows.
    return new AppRefreshIndicator(
        _app.api->cache(), [this] { return load(true); }, frame.scroll);
}

// Beside the title on wider windows the status leads; on a phone the buttons come first, in a row
// of their own under the header.
QWidget *PurchaseDetailScreen::actionButtons(bool narrow)
{
    const Translator &translator = *_app.translator;
    auto *actions = new QWidget;
    actions->setObjectName(QStringLiteral("purchaseActions"));
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    // Made before its place is known; exactly one of the two narrow tests below adds it to the
    // row, so it does not stay without a parent. purchase() must hold a value here, as it does
    // when buildContent() calls.
    QWidget *badge = purchaseStatusBadge(translator, purchase()->paymentStatus);
    if (!narrow)
        row->addWidget(badge);
    if (mayRecordPurchases(_app)) {
        QToolButton *editButton =
            circleButton("purchaseEdit", AppIcons::edit, AppColors::text, "plain",
                         translator.tr(QStringLiteral("common.edit")));
        connect(editButton, &QToolButton::clicked, this, [this] { openEdit(); });
        row->addWidget(editButton);
    }
    if (mayDeletePurchases(_app)) {
        QToolButton *remove =
            circleButton("purchaseDelete", AppIcons::deleteOutline, AppColors::rose, "danger",
                         translator.tr(QStringLiteral("common.delete")));
        connect(remove, &QToolButton::clicked, this, [this] { confirmDelete(); });
        row->addWidget(remove);
    }
    if (narrow) {
        row->addWidget(badge);
        row->addStretch(1);
    }
    return actions;
}

// The vendor's name as a way to its supplier page, with a mark that points the reading way.
QWidget *PurchaseDetailScreen::vendorLink(const QString &name, const QString &supplierId)
{
    auto *link = new QPushButton(name);
    link->setObjectName(QStringLiteral("purchaseVendorLink"));
    link->setProperty("titleSize", QString::number(kPurchaseTitleSizes[_widthClass]));
    link->setCursor(Qt::PointingHandCursor);
    // A button draws its icon on the leading side. Giving it the direction opposite to the page
    // puts the icon after the name: on a left to right page the button runs right to left and the
    // chevron ends up at the right.
    link->setLayoutDirection(layoutDirection() == Qt::RightToLeft ? Qt::LeftToRight
                                                                  : Qt::RightToLeft);
    link->setIcon(IconView::toIcon(layoutDirection() == Qt::RightToLeft ? AppIcons::chevronLeft
                                                                        : AppIcons::chevronRight,
                                   20, QColor(AppColors::primary)));
    // supplierId is copied into the handler, as the reference ends with buildContent() while the
    // button lives on.
    connect(link, &QPushButton::clicked, this, [this, supplierId] {
        const QString target = QStringLiteral("/suppliers/") + supplierId;
        ReturnToNavigation::goWithReturn(_router, target);
    });
    // The mark stays beside the name, however wide the title row.
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(link);
    row->addStretch(1);
    return holder;
}

QWidget *PurchaseDetailScreen::itemRow(const StockPurchaseItem &item)
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("purchaseItem"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(tile(AppIcons::inventory2, AppColors::muted, AppColors::secondary), 0,
                    Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *name = new ElidedLabel(item.productName);
    name->setObjectName(QStringLiteral("purchaseItemName"));
    name->setTextFormat(Qt::PlainText);
    texts->addWidget(name);
    QLabel *amounts = plain((formatNumber(item.quantity, format) + QStringLiteral(" × ") +
                             formatMoney(item.unitCost, format))
                                .toUpper());
    amounts->setProperty("muted", true);
    texts->addWidget(amounts);
    // Paid is kept from going below zero; 12.50 paid of 50.00 gives the meter 1250 and 5000. A
    // paid amount above the total is passed on as it is.
    auto *bar = new StatMeter(std::max(cents(item.paidAmount), 0), cents(item.total),
                              item.isSettled() ? StatTone::emerald : StatTone::amber);
    bar->setObjectName(QStringLiteral("purchaseItemPaidBar"));
    texts->addWidget(bar);
    line->addLayout(texts, 1);
    auto *figures = new QVBoxLayout;
    figures->setSpacing(4);
    QLabel *total = plain(formatMoney(item.total, format));
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figures->addWidget(total);
    // isSettled() decides the bar's tone, this text and its "movement" look together, so the three
    // cannot contradict each other.
    QLabel *due = item.isSettled() ? plain(translator.tr(QStringLiteral("purchases.itemFullyPaid")))
                                   : plain(translator.tr(QStringLiteral("purchases.itemDue")) +
                                           u' ' + formatMoney(item.due(), format));
    due->setObjectName(QStringLiteral("purchaseItemDue"));
    due->setProperty("movement", item.isSettled() ? QStringLiteral("in") : QStringLiteral("out"));
    due->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figures->addWidget(due);
    figures->addStretch();
    line->addLayout(figures);
    return row;
}

QWidget *PurchaseDetailScreen::paymentRow(const StockPurchasePayment &payment, bool mayUndo)
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("purchasePayment"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(tile(AppIcons::payments, AppColors::emerald600, AppColors::emerald50), 0,
                    Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    const QString amountText = formatMoney(payment.amount, format);
    QLabel *amount = plain(QStringLiteral("+ ") + amountText);
    amount->setProperty("movement", QStringLiteral("in"));
    texts->addWidget(amount);
    // The user is the only optional part. Joining comes last, so no bullet is left hanging when
    // there is none.
    QStringList meta{formatShopDate(payment.paidAt, format.language).toUpper(),
                     purchasePaymentMethodLabel(translator, payment.paymentMethod).toUpper()};
    if (payment.userName && !payment.userName->isEmpty())
        meta.append(translator.tr(QStringLiteral("activity.by")) + u' ' + *payment.userName);
    QLabel *metaLine = plain(meta.join(QStringLiteral(" • ")));
    metaLine->setProperty("muted", true);
    texts->addWidget(metaLine);
    // A payment without allocations gets no row of chips at all, not even the caption.
    if (!payment.allocations.isEmpty()) {
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("purchaseAllocations"));
        auto *flow = new FlowLayout(chips, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        QLabel *caption = plain(translator.tr(QStringLiteral("purchases.allocatedTo")));
        // Wrapping is turned off for the caption and the pills, so lines break between labels and
        // not inside one.
        caption->setWordWrap(false);
        caption->setProperty("muted", true);
        flow->addWidget(caption);
        for (const StockPurchasePaymentAllocation &allocation : payment.allocations) {
            QLabel *pill = plain(allocation.productName + QStringLiteral(" · ") +
                                 formatMoney(allocation.amount, format));
            pill->setWordWrap(false);
            pill->setProperty("purchaseAllocation", true);
            flow->addWidget(pill);
        }
        texts->addWidget(chips);
    }
    if (payment.notes && !payment.notes->isEmpty()) {
        auto *notes = new ElidedLabel(u'"' + *payment.notes + u'"');
        notes->setObjectName(QStringLiteral("purchasePaymentNotes"));
        notes->setTextFormat(Qt::PlainText);
        notes->setProperty("muted", true);
        texts->addWidget(notes);
    }
    line->addLayout(texts, 1);
    if (mayUndo) {
        // The amount in the label tells the undo buttons of several payments apart. The object
        // name is set separately because it contains the payment's id.
        QToolButton *undo = circleButton("", AppIcons::undo, AppColors::rose, "danger",
                                         translator.tr(QStringLiteral("purchases.undoPayment")) +
                                             u' ' + amountText);
        undo->setObjectName(QStringLiteral("purchaseUndo_") + payment.id);
        // Holds its own copy of the payment, since the reference points into the provider's
        // purchase, which a reload may replace.
        connect(undo, &QToolButton::clicked, this, [this, payment] { confirmUndo(payment); });
        line->addWidget(undo, 0, Qt::AlignVCenter);
    }
    return row;
}

QCoro::Task<> PurchaseDetailScreen::openEdit()
{
    if (!purchase())
        co_return;
    QPointer self(this);
    // Copied, because a reload could replace the provider's purchase while the dialog is open.
    const StockPurchaseDetail shown = *purchase();
    const QStringList names = _vendors->names();
    const bool saved = co_await PurchaseEditDialog::show(this, _app, shown, names);
    if (self && saved) {
        // A saved edit can bring a new vendor name, so the suggestions are read again along with
        // the purchase. Neither is awaited: changed() redraws the page.
        load();
        _vendors->load();
    }
}

QCoro::Task<> PurchaseDetailScreen::confirmDelete()
{
    if (!purchase())
        co_return;
    // The dialog can stay open for any length of time and the page may be closed meanwhile. self
    // is null then, and no member may be touched after that.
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
    // The result is the text of the problem; an empty optional means the purchase was deleted.
    const std::optional<QString> problem = co_await _provider->deletePurchase();
    if (!self)
        co_return;
    if (problem) {
        AppToast::error(this, *problem);
        co_return;
    }
    // No reload here, unlike after an undo: the purchase is gone, so the page is left, with
    // /purchases as the fallback.
    AppToast::success(this, translator.tr(QStringLiteral("purchases.deleteSuccess")));
    ReturnToNavigation::goBackOr(_router, QStringLiteral("/purchases"));
}

// The payment is taken by value and so lives in the coroutine's frame; it is still needed after
// the dialog closes, when the row that started this may already be deleted.
QCoro::Task<> PurchaseDetailScreen::confirmUndo(StockPurchasePayment payment)
{
    if (!purchase())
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
    QString paymentId = payment.id;
    const std::optional<QString> problem = co_await _provider->deletePayment(std::move(paymentId));
    if (!self)
        co_return;
    if (problem) {
        AppToast::error(this, *problem);
        co_return;
    }
    AppToast::success(this, translator.tr(QStringLiteral("purchases.undoSuccess")));
    // The figures at the top come with the purchase, so all of it is read again rather than just
    // dropping the row.
    load();
}

} // namespace corvanta
