/*
 * Edits the vendor, invoice number, date and notes of a stored purchase and sends them as an
 * update. The date is kept in _date as an ISO day, which the button shows in readable form and
 * resolvedDate turns into the timestamp to send. Saving builds the body from the fields, locks the
 * dialog while the request runs, and either closes with true or reports the problem and unlocks.
 * Both the date picker and the request suspend, so each checks that the dialog still exists before
 * going on.
 */
#include "features/purchases/widgets/purchase_edit_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/date_pickers.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/progress_ring.h"
#include "domain/instant.h"
#include "features/purchases/providers/purchase_writes.h"
#include "features/purchases/utils/purchase_access.h"
#include "features/purchases/utils/purchase_date_label.h"
#include "features/purchases/widgets/vendor_combobox.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

// The parameter has been moved from by the time the inputs are made, so they read _purchase; it
// must therefore be declared before them in the class, as members are initialised in that order.
PurchaseEditDialog::PurchaseEditDialog(QWidget *context, AppContext &app,
                                       StockPurchaseDetail purchase, QStringList vendorNames)
    : SheetDialog(context, 448)
    , _app(app)
    , _purchase(std::move(purchase))
    , _vendor(new VendorCombobox(_purchase.vendorName.value_or(QString()), std::move(vendorNames),
                                 app.translator->tr(QStringLiteral("purchases.vendorPlaceholder"))))
    , _invoice(new QLineEdit(_purchase.invoiceNumber.value_or(QString())))
    , _notes(new QPlainTextEdit(_purchase.notes.value_or(QString())))
    , _dateButton(new QPushButton)
{
    setObjectName(QStringLiteral("purchaseEditDialog"));
    const Translator &translator = *app.translator;
    const std::optional<Instant> stored = parseShopTimestamp(_purchase.purchaseDate);
    // A stored date that cannot be parsed falls back to today.
    _date = stored ? shopDateKey(*stored) : todayText();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    layout->addLayout(header(translator));
    auto *rule = new QFrame;
    rule->setProperty("rule", true);
    rule->setFixedHeight(1);
    layout->addWidget(rule);
    layout->addSpacing(4);
    // Puts an upper-case caption over an input and names the input; the caller places the returned
    // column.
    const auto field = [&](QWidget *input, const char *name, const char *label) {
        auto *column = new QVBoxLayout;
        column->setSpacing(6);
        auto *caption = new QLabel(translator.tr(QString::fromLatin1(label)).toUpper());
        caption->setProperty("authFieldLabel", true);
        column->addWidget(caption);
        input->setObjectName(QString::fromLatin1(name));
        column->addWidget(input);
        return column;
    };
    layout->addLayout(field(_vendor, "vendorCombobox", "purchases.vendor"));
    auto *invoiceAndDate = new QHBoxLayout;
    invoiceAndDate->setSpacing(12);
    _invoice->setMinimumHeight(48);
    invoiceAndDate->addLayout(field(_invoice, "editInvoice", "purchases.invoiceNumber"), 1);
    _dateButton->setProperty("variant", QStringLiteral("outlined"));
    _dateButton->setIcon(IconView::toIcon(AppIcons::calendarToday, 18, QColor(AppColors::primary)));
    _dateButton->setMinimumHeight(48);
    connect(_dateButton, &QPushButton::clicked, this, [this] { pickDate(); });
    invoiceAndDate->addLayout(field(_dateButton, "editDate", "purchases.purchaseDate"), 1);
    layout->addLayout(invoiceAndDate);
    // Two lines at least, four before it scrolls.
    const int line = _notes->fontMetrics().lineSpacing();
    // Tab leaves the notes for the next control instead of typing a tab character.
    _notes->setTabChangesFocus(true);
    // With a line spacing of 20 the box is at least 56 and at most 96 high.
    _notes->setMinimumHeight(2 * line + 16);
    _notes->setMaximumHeight(4 * line + 16);
    layout->addLayout(field(_notes, "editNotes", "expenses.notes"));
    _saveButton = new QPushButton(translator.tr(QStringLiteral("common.save")));
    _saveButton->setObjectName(QStringLiteral("editSave"));
    _saveButton->setMinimumHeight(52);
    connect(_saveButton, &QPushButton::clicked, this, [this] { save(); });
    layout->addSpacing(8);
    layout->addWidget(_saveButton);
    showDate();
}

QLayout *PurchaseEditDialog::header(const Translator &translator)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *icon = new IconView(AppIcons::edit, 20, QColor(AppColors::primary));
    QColor tint(AppColors::primary);
    tint.setAlphaF(0.1);
    icon->setBadge({tint, 40, 10});
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(translator.tr(QStringLiteral("purchases.editDetails")));
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    texts->addWidget(title);
    auto *caption = new QLabel(translator.tr(QStringLiteral("purchases.editDesc")));
    caption->setObjectName(QStringLiteral("editCaption"));
    caption->setProperty("muted", true);
    caption->setWordWrap(true);
    texts->addWidget(caption);
    row->addLayout(texts, 1);
    return row;
}

// Opens the dialog and returns true only after a successful save.
QCoro::Task<bool> PurchaseEditDialog::show(QWidget *context, AppContext &app,
                                           StockPurchaseDetail purchase, QStringList vendorNames)
{
    auto *dialog =
        new PurchaseEditDialog(context, app, std::move(purchase), std::move(vendorNames));
    const bool saved = co_await dialog->answer();
    co_return saved;
}

// A dismissed dialog gives no true value, and toBool turns an invalid QVariant into false.
QCoro::Task<bool> PurchaseEditDialog::answer()
{
    const QVariant value = co_await ask();
    co_return value.toBool();
}

// Today as a day key in the purchase time zone, taken from the app's clock, so it can be compared
// with _date as text.
QString PurchaseEditDialog::todayText() const
{
    return shopDateKey(localNow(*_app.clock, purchaseTimeZone(_app)));
}

void PurchaseEditDialog::showDate()
{
    _dateButton->setText(purchaseDateLabel(_date, _app.format->language));
}

// Starts at the chosen day, or today if _date is no valid ISO day. Cancelling leaves _date as it
// was.
QCoro::Task<> PurchaseEditDialog::pickDate()
{
    QPointer self(this);
    const QDate today = QDate::fromString(todayText(), Qt::ISODate);
    const QDate shown = QDate::fromString(_date, Qt::ISODate);
    const std::optional<QDate> initial = shown.isValid() ? shown : today;
    const std::optional<QDate> chosen =
        co_await showAppDatePicker(*_app.translator, *_app.clock, this, initial, today);
    // The dialog may be destroyed while the picker is open, so self is checked before any member
    // is touched.
    if (!self || !chosen)
        co_return;
    _date = chosen->toString(Qt::ISODate);
    showDate();
}

// Picks the timestamp for the chosen day. An unchanged day sends the stored text as it is, so its
// time of day is kept; this is tested first, so a purchase stored today is not moved to the
// present moment. Today otherwise gets the current time, and another day such as 2024-03-02
// becomes "2024-03-02T00:00:00.000Z".
QString PurchaseEditDialog::resolvedDate() const
{
    const std::optional<Instant> stored = parseShopTimestamp(_purchase.purchaseDate);
    if (stored && shopDateKey(*stored) == _date)
        return _purchase.purchaseDate;
    if (_date == todayText())
        return isoUtcString(localNow(*_app.clock, purchaseTimeZone(_app)));
    return _date + QStringLiteral("T00:00:00.000Z");
}

// Texts are trimmed, and a blank one leaves its key out of the body: " INV-7 " is sent as "INV-7",
// "   " not at all. The date is always sent.
JsonObject PurchaseEditDialog::body() const
{
    JsonObject body;
    const auto putFilled = [&body](const QString &key, const QString &text) {
        if (const QString trimmed = text.trimmed(); !trimmed.isEmpty())
            body.insert(key, trimmed);
    };
    putFilled(QStringLiteral("vendorName"), _vendor->text());
    putFilled(QStringLiteral("invoiceNumber"), _invoice->text());
    body.insert(QStringLiteral("purchaseDate"), resolvedDate());
    putFilled(QStringLiteral("notes"), _notes->toPlainText());
    return body;
}

// Draws the button from _busy, so it has to be called after each change of that flag. While busy,
// a ring takes the place of the text.
void PurchaseEditDialog::showBusy()
{
    _saveButton->setText(_busy ? QString() : _app.translator->tr(QStringLiteral("common.save")));
    _saveButton->setIcon(_busy ? ProgressRing::toIcon(18, 2, QColor(AppColors::onPrimary))
                               : QIcon());
}

QCoro::Task<> PurchaseEditDialog::save()
{
    // A second click during the request ends here, so the update is not sent twice.
    if (_busy)
        co_return;
    QPointer self(this);
    _busy = true;
    showBusy();
    // Keeps the user from dismissing the dialog while the outcome is still open.
    setDismissible(false);
    const Translator &translator = *_app.translator;
    QString id = _purchase.id;
    // Built before the wait, so edits made during the request do not change what is sent.
    JsonObject sent = body();
    const std::optional<QString> problem =
        co_await updatePurchase(*_app.api, translator, std::move(id), sent);
    // Must come before any use of a member, as the dialog may be gone once the request returns.
    if (!self)
        co_return;
    // On failure the dialog stays open with the typed values and can be saved again or dismissed.
    if (problem) {
        _busy = false;
        showBusy();
        setDismissible(true);
        AppToast::error(this, *problem);
        co_return;
    }
    // The busy flag stays set on success, so a further click cannot save again before the dialog
    // closes. Closing with true is what makes answer return true.
    AppToast::success(this, translator.tr(QStringLiteral("purchases.updateSuccess")));
    closeWith(true);
}

} // namespace corvanta
