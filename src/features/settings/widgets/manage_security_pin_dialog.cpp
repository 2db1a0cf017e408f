/*
 * Lets the user set, change or remove the security PIN, confirmed by the account password.
 * showSecurityPinDialog() creates the dialog and waits on run() until closeWith() ends it. Edits
 * and busy changes go through refreshButtons() to canSubmit(), the one rule for when sending is
 * allowed, which submit() checks as well. A failed request leaves the dialog open with its fields
 * filled; a successful one clears them and closes.
 */
#include "features/settings/widgets/manage_security_pin_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/digit_field.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/progress_ring.h"
#include "features/settings/providers/settings_writes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kPanelWidth = 425;
constexpr int kSpinnerSize = 18;

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    label->setProperty("textStyle", QStringLiteral("labelSmall"));
    label->setProperty("muted", true);
    return label;
}

QLabel *hint(const QString &text)
{
    auto *label = new QLabel(text);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

// Made without a parent; the field gets one when it is added to the dialog's layout.
QLineEdit *secretField(const QString &objectName, const QString &placeholder)
{
    auto *field = new QLineEdit;
    field->setObjectName(objectName);
    field->setEchoMode(QLineEdit::Password);
    field->setPlaceholderText(placeholder);
    return field;
}

} // namespace

QCoro::Task<> showSecurityPinDialog(QWidget *context, AppContext &app)
{
    auto *dialog = new ManageSecurityPinDialog(context, app);
    co_await dialog->run();
}

ManageSecurityPinDialog::ManageSecurityPinDialog(QWidget *context, AppContext &app)
    : SheetDialog(context, kPanelWidth)
    , _app(app)
    , _pin(secretField(QStringLiteral("manageSecurityPinField"),
                       app.translator->tr(QStringLiteral("security.leaveBlankToRemove"))))
    , _password(
          secretField(QStringLiteral("manageSecurityPinPassword"), QStringLiteral("••••••••")))
    , _cancel(new QPushButton(app.translator->tr(QStringLiteral("common.cancel")).toUpper()))
    , _submit(new QPushButton)
{
    setObjectName(QStringLiteral("manageSecurityPinDialog"));
    const Translator &t = *app.translator;
    // Caps the PIN at six digits while typing. The minimum cannot be enforced that way, since a
    // PIN passes through shorter lengths as it is typed, so canSubmit() checks it.
    restrictToDigits(_pin, kMaximumLength);
    connect(_pin, &QLineEdit::textChanged, this, &ManageSecurityPinDialog::refreshButtons);
    connect(_password, &QLineEdit::textChanged, this, &ManageSecurityPinDialog::refreshButtons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new IconView(AppIcons::pin, 20, QColor(AppColors::rose)));
    auto *title = new QLabel(t.tr(QStringLiteral("security.manageSecurityPin")).toUpper());
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    title->setWordWrap(true);
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);
    layout->addSpacing(12);
    layout->addWidget(caption(t.tr(QStringLiteral("security.newPinLabel"))));
    layout->addWidget(_pin);
    layout->addWidget(hint(t.tr(QStringLiteral("security.pinProtectInfo"))));
    layout->addSpacing(12);
    layout->addWidget(caption(t.tr(QStringLiteral("settings.currentPassword"))));
    layout->addWidget(_password);
    layout->addWidget(hint(t.tr(QStringLiteral("security.pinPasswordWhy"))));
    layout->addSpacing(16);

    _cancel->setObjectName(QStringLiteral("manageSecurityPinCancel"));
    _cancel->setProperty("variant", QStringLiteral("text"));
    _submit->setObjectName(QStringLiteral("manageSecurityPinSave"));
    // Keeps the button from shrinking when setBusy() swaps its text for the spinner.
    _submit->setMinimumWidth(120);
    _submit->setIconSize(QSize(kSpinnerSize, kSpinnerSize));
    // Only the primary button submits: Enter in a field does not.
    _cancel->setAutoDefault(false);
    _submit->setAutoDefault(false);
    connect(_cancel, &QPushButton::clicked, this, &ManageSecurityPinDialog::reject);
    connect(_submit, &QPushButton::clicked, this, [this] { submit(); });
    auto *footer = new QHBoxLayout;
    footer->setSpacing(8);
    footer->addStretch(1);
    footer->addWidget(_cancel);
    footer->addWidget(_submit);
    layout->addLayout(footer);
    // Gives the save button its text, which it was created without, and disables it because the
    // password is still empty.
    setBusy(false);
}

ManageSecurityPinDialog::~ManageSecurityPinDialog()
{
    // Covers a close that went through neither reject() nor a successful submit(). The fields
    // still exist here, as Qt deletes child widgets in a base class destructor, after this body.
    clearSecrets();
}

// The PIN may be empty, which means removal, or have at least four digits: "123" is refused and
// "1234" accepted. The password is required in both cases.
bool ManageSecurityPinDialog::canSubmit() const
{
    const qsizetype pinLength = _pin->text().size();
    return !_busy && !_password->text().isEmpty() &&
           (pinLength == 0 || pinLength >= kMinimumLength);
}

QCoro::Task<> ManageSecurityPinDialog::run()
{
    // The value given to closeWith() is dropped, so the caller learns that the dialog has closed
    // but not whether the PIN changed.
    co_await ask();
}

QCoro::Task<> ManageSecurityPinDialog::submit()
{
    // Checked here too because submit() is public and can be called without the button.
    if (!canSubmit())
        co_return;
    QPointer<ManageSecurityPinDialog> self(this);
    const Translator *translator = _app.translator;
    // An empty field becomes nullopt, the request to remove the PIN, rather than an empty string.
    std::optional<QString> pin =
        _pin->text().isEmpty() ? std::nullopt : std::optional<QString>(_pin->text());
    // Recorded before pin is moved into the call, since the success message needs it afterwards.
    const bool removing = !pin;
    QString password = _password->text();
    setBusy(true);
    const std::optional<QString> problem = co_await setSecurityPin(
        *_app.api, *_app.auth, *translator, std::move(pin), std::move(password));
    // The dialog may have been destroyed during the request; from here on its members are used
    // again.
    if (!self)
        co_return;
    // A value is the message of a failure. The fields are kept, so a mistyped password can be
    // corrected without entering the PIN again.
    if (problem) {
        AppToast::error(this, *problem);
        setBusy(false);
        co_return;
    }
    AppToast::success(this, translator->tr(removing ? QStringLiteral("security.pinRemovedSuccess")
                                                    : QStringLiteral("security.pinSetSuccess")));
    // Clearing emits textChanged and so runs refreshButtons(). _busy is still set, so the save
    // button stays disabled while the dialog closes.
    clearSecrets();
    closeWith(true);
}

// Ignored while a request runs, so cancelling cannot hide its outcome. Otherwise it closes with an
// invalid value, where a successful save gives true.
void ManageSecurityPinDialog::reject()
{
    if (_busy)
        return;
    clearSecrets();
    closeWith(QVariant());
}

void ManageSecurityPinDialog::setBusy(bool busy)
{
    _busy = busy;
    setDismissible(!busy);
    _cancel->setEnabled(!busy);
    _submit->setText(busy ? QString()
                          : _app.translator->tr(QStringLiteral("security.savePin")).toUpper());
    _submit->setIcon(busy ? ProgressRing::toIcon(kSpinnerSize, 2, QColor(AppColors::onPrimary))
                          : QIcon());
    // Comes after _busy has changed, because canSubmit() reads it. Leaving the busy state enables
    // the button only if the fields still pass.
    refreshButtons();
}

void ManageSecurityPinDialog::refreshButtons()
{
    _submit->setEnabled(canSubmit());
}

void ManageSecurityPinDialog::clearSecrets()
{
    _pin->clear();
    _password->clear();
}

} // namespace corvanta
