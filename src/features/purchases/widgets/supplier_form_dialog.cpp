/*
 * Builds a sheet with three inputs and saves them through the purchase writes, for a new supplier
 * or an existing one. show() creates the dialog and waits on answer(), which turns the sheet's
 * closing value into a supplier or nothing. While a save runs, `_saving` blocks a second save and
 * the cancel button, and the sheet cannot be dismissed. A failed save unlocks the dialog with the
 * typed text intact; a successful one closes it with the supplier that came back.
 */
#include "features/purchases/widgets/supplier_form_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/providers/auth_provider.h"
#include "core/shop/markets.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/progress_ring.h"
#include "features/purchases/providers/purchase_writes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// The line edits enforce the first two limits themselves. QPlainTextEdit has no maximum length, so
// limitNotes() applies the last one.
constexpr int kSupplierNameLimit = 255;
constexpr int kSupplierPhoneLimit = 30;
constexpr int kSupplierNotesLimit = 500;

} // namespace

// `_supplier` is declared before the inputs, so it is already filled when they read it; the
// `supplier` argument has been moved from by then. The inputs start without a parent and get the
// dialog as parent when they join its layout.
SupplierFormDialog::SupplierFormDialog(QWidget *context, AppContext &app,
                                       std::optional<Supplier> supplier)
    : SheetDialog(context, 448)
    , _app(app)
    , _supplier(std::move(supplier))
    , _name(new QLineEdit(_supplier ? _supplier->name : QString()))
    , _phone(new QLineEdit(_supplier ? _supplier->phone.value_or(QString()) : QString()))
    , _notes(new QPlainTextEdit(_supplier ? _supplier->notes.value_or(QString()) : QString()))
    , _saveButton(new QPushButton)
{
    setObjectName(QStringLiteral("supplierFormDialog"));
    const Translator &translator = *app.translator;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    auto *icon = new IconView(AppIcons::localShipping, 20, QColor(AppColors::teal));
    icon->setBadge({withOpacity(AppColors::teal, 0.1), 40, 10});
    titleRow->addWidget(icon);
    auto *title = new QLabel(translator.tr(_supplier ? QStringLiteral("suppliers.edit")
                                                     : QStringLiteral("suppliers.add")));
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    // Adds a caption and its input to the column, so the order of the calls is the order on screen
    // and of the fields.
    const auto field = [&](QWidget *input, const char *name, const char *label) {
        auto *caption = new QLabel(translator.tr(QString::fromLatin1(label)).toUpper());
        caption->setProperty("authFieldLabel", true);
        layout->addWidget(caption);
        input->setObjectName(QString::fromLatin1(name));
        layout->addWidget(input);
    };
    _name->setMaxLength(kSupplierNameLimit);
    _name->setPlaceholderText(translator.tr(QStringLiteral("purchases.vendorPlaceholder")));
    _name->addAction(IconView::toIcon(AppIcons::localShipping, 18, QColor(AppColors::teal)),
                     QLineEdit::LeadingPosition);
    field(_name, "supplierName", "suppliers.name");
    const std::optional<UserInfo> &user = app.auth->user();
    // The example number follows the country of the user's organization. Without a user, a country
    // or a known market the placeholder stays empty.
    const Market *market = findMarket(user ? user->organizationCountry : std::nullopt);
    _phone->setMaxLength(kSupplierPhoneLimit);
    _phone->setPlaceholderText(market ? market->phoneExample : QString());
    _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _phone->addAction(IconView::toIcon(AppIcons::phone, 18, QColor(AppColors::teal)),
                      QLineEdit::LeadingPosition);
    field(_phone, "supplierPhone", "suppliers.phone");
    _notes->setPlaceholderText(translator.tr(QStringLiteral("suppliers.notesPlaceholder")));
    // Tab moves on to the next control instead of putting a tab character into the notes.
    _notes->setTabChangesFocus(true);
    // The box holds about two to four lines plus 16 pixels: a line spacing of 18 gives a height
    // from 52 to 88.
    const int line = _notes->fontMetrics().lineSpacing();
    _notes->setMinimumHeight(2 * line + 16);
    _notes->setMaximumHeight(4 * line + 16);
    connect(_notes, &QPlainTextEdit::textChanged, this, [this] { limitNotes(); });
    field(_notes, "supplierNotes", "suppliers.notes");

    auto *buttons = new QHBoxLayout;
    _cancelButton = new QPushButton(translator.tr(QStringLiteral("common.cancel")));
    _cancelButton->setObjectName(QStringLiteral("supplierCancel"));
    _cancelButton->setProperty("variant", QStringLiteral("outlined"));
    _saveButton->setObjectName(QStringLiteral("supplierSave"));
    // Closing with an empty value is what answer() reads as closed without saving.
    connect(_cancelButton, &QPushButton::clicked, this, [this] {
        if (!_saving)
            closeWith({});
    });
    connect(_saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(_name, &QLineEdit::textChanged, this, &SupplierFormDialog::showSaving);
    buttons->addWidget(_cancelButton, 1);
    buttons->addWidget(_saveButton, 1);
    layout->addLayout(buttons);
    // Gives the save button its first text and state. It also touches the cancel button, so it
    // must come after that button is created.
    showSaving();
    // The save action calls save() directly and not through the button, so a disabled button does
    // not stop it; save() checks the name and the running save itself.
    new PageActionBinding({{PageActionKind::save, [this] { save(); }}}, this);
    // Adding starts in the name field; editing leaves the focus alone.
    if (!_supplier)
        _name->setFocus();
}

QCoro::Task<std::optional<Supplier>> SupplierFormDialog::show(QWidget *context, AppContext &app,
                                                              std::optional<Supplier> supplier)
{
    auto *dialog = new SupplierFormDialog(context, app, std::move(supplier));
    const std::optional<Supplier> saved = co_await dialog->answer();
    co_return saved;
}

// An invalid variant means the sheet closed without a supplier. Otherwise the value is the one
// save() passed to closeWith().
QCoro::Task<std::optional<Supplier>> SupplierFormDialog::answer()
{
    const QVariant value = co_await ask();
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.value<Supplier>();
}

// Cuts from the end, wherever the text was inserted: 510 characters become the first 500. Setting
// the text fires textChanged and enters this method again, where the length now fits and the call
// returns. The cursor is moved to the end because setPlainText() puts it at the start.
void SupplierFormDialog::limitNotes()
{
    const QString text = _notes->toPlainText();
    if (text.size() <= kSupplierNotesLimit)
        return;
    _notes->setPlainText(text.left(kSupplierNotesLimit));
    _notes->moveCursor(QTextCursor::End);
}

// Derives both buttons from the name and `_saving`, so call it after each change of that flag. A
// name of spaces alone counts as empty. During a save the ring icon takes the place of the text.
void SupplierFormDialog::showSaving()
{
    const bool named = !_name->text().trimmed().isEmpty();
    _saveButton->setEnabled(named && !_saving);
    _saveButton->setProperty("busy", _saving);
    _saveButton->setText(_saving ? QString() : _app.translator->tr(QStringLiteral("common.save")));
    _saveButton->setIcon(_saving ? ProgressRing::toIcon(16, 2, QColor(AppColors::onPrimary))
                                 : QIcon());
    _cancelButton->setEnabled(!_saving);
}

QCoro::Task<> SupplierFormDialog::save()
{
    const QString name = _name->text().trimmed();
    if (name.isEmpty() || _saving)
        co_return;
    // The dialog can be destroyed while the save is awaited, and this pointer turns null when that
    // happens.
    QPointer self(this);
    // Set before the wait, so a second press or key during the save returns at the check above.
    _saving = true;
    showSaving();
    setDismissible(false);
    const Translator &translator = *_app.translator;
    QString phone = _phone->text().trimmed();
    QString notes = _notes->toPlainText().trimmed();
    // A missing id asks for a new supplier; an existing id updates that one.
    const bool adding = !_supplier;
    std::optional<QString> id = adding ? std::nullopt : std::optional(_supplier->id);
    QString typedName = name;
    const SupplierSaved saved =
        co_await saveSupplier(*_app.api, translator, std::move(id), std::move(typedName),
                              std::move(notes), std::move(phone));
    // Nothing of the dialog may be touched once it is gone, so this check comes before any member
    // is used.
    if (!self)
        co_return;
    // The inputs are left untouched, so the user can correct them and save again.
    if (!saved.supplier) {
        _saving = false;
        showSaving();
        setDismissible(true);
        AppToast::error(this, saved.error);
        co_return;
    }
    AppToast::success(this, translator.tr(adding ? QStringLiteral("suppliers.createSuccess")
                                                 : QStringLiteral("suppliers.updateSuccess")));
    // `_saving` stays true here, so no other save can start while the sheet closes.
    closeWith(QVariant::fromValue(*saved.supplier));
}

} // namespace corvanta
