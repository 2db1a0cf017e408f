/*
 * Asks for an e-mail address, roles and a store, and sends an invitation to a new member of staff.
 * showInviteStaffDialog() creates the dialog and waits on sentTo(), which lasts until closeWith()
 * delivers a value: the address after a successful send, or an invalid QVariant on cancel.
 * submit() checks the input, locks the dialog during the request, and then either closes it or
 * shows the problem and lets the user try again.
 */
#include "features/settings/widgets/invite_staff_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/platform/clock.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/window_size.h"
#include "features/settings/providers/settings_writes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kMaximumWidth = 576;

} // namespace

QCoro::Task<std::optional<QString>> showInviteStaffDialog(QWidget *context, AppContext &app,
                                                          QList<StoreData> stores)
{
    auto *dialog = new InviteStaffDialog(context, app, std::move(stores));
    // The pointer must not be used after this await, because the dialog is gone by then; the
    // address is held here as a value.
    std::optional<QString> email = co_await dialog->sentTo();
    co_return email;
}

InviteStaffDialog::InviteStaffDialog(QWidget *context, AppContext &app, QList<StoreData> stores)
    : SheetDialog(context, kMaximumWidth)
    , _app(app)
    , _stores(std::move(stores))
    , _problem(adminProblemBanner())
    , _email(new QLineEdit)
    , _store(new QComboBox)
    , _footer(adminDialogFooter(*app.translator, app.translator->tr(QStringLiteral("invite.send"))))
{
    setObjectName(QStringLiteral("inviteStaffDialog"));
    const Translator &t = *app.translator;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(6);
    addAdminDialogTitle(column, AppIcons::personAdd, t.tr(QStringLiteral("invite.inviteStaff")),
                        t.tr(QStringLiteral("invite.inviteDesc")));
    column->addWidget(_problem);
    column->addWidget(adminFieldLabel(t.tr(QStringLiteral("auth.email")) + QStringLiteral(" *")));
    _email->setObjectName(QStringLiteral("inviteEmailField"));
    _email->setPlaceholderText(QStringLiteral("name@example.com"));
    _email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText);
    column->addWidget(_email);
    auto *emailHint = new QLabel(t.tr(QStringLiteral("invite.emailHint")));
    emailHint->setProperty("muted", true);
    emailHint->setWordWrap(true);
    column->addWidget(emailHint);

    // Role and store side by side on wide windows, one under the other on narrow ones.
    auto *choices = new QBoxLayout(QBoxLayout::TopToBottom);
    choices->setSpacing(16);
    auto *roleBlock = new QVBoxLayout;
    roleBlock->setSpacing(6);
    auto *storeBlock = new QVBoxLayout;
    storeBlock->setSpacing(6);
    choices->addLayout(roleBlock, 1);
    choices->addLayout(storeBlock, 1);
    // Captures the layout pointer by value, since the function is kept for use after the
    // constructor has returned.
    const auto arrange = [choices](QSize window) {
        choices->setDirection(window.width() >= Breakpoints::wide ? QBoxLayout::LeftToRight
                                                                  : QBoxLayout::TopToBottom);
    };
    // Hands the function to WindowSize and also applies it at once to the size reported now, so
    // the direction fits from the start.
    arrange((new WindowSize(this, arrange))->size());
    roleBlock->addWidget(
        adminFieldLabel(t.tr(QStringLiteral("staff.role")) + QStringLiteral(" *")));
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    const QList<std::pair<QString, QString>> roles{
        {QStringLiteral("CASHIER"), QStringLiteral("staff.cashier")},
        {QStringLiteral("STOCK_MANAGER"), QStringLiteral("staff.stockManager")},
        {QStringLiteral("ADMIN"), QStringLiteral("staff.admin")}};
    for (const auto &[role, key] : roles) {
        auto *chip = new QPushButton(t.tr(key));
        chip->setObjectName(QStringLiteral("inviteRole_") + role);
        chip->setCheckable(true);
        // _roles starts with CASHIER, so that chip begins checked. This happens before toggled is
        // connected, so the handler does not run and the "selected" property is set by hand below.
        chip->setChecked(_roles.contains(role));
        chip->setProperty("variant", QStringLiteral("outlined"));
        chip->setProperty("selected", chip->isChecked());
        // An auto-default button in a dialog can be pressed by Enter, which would toggle a role by
        // accident.
        chip->setAutoDefault(false);
        // A structured binding cannot be captured by a lambda before C++20. The copy also outlives
        // the local list of roles.
        const QString wire = role;
        connect(chip, &QPushButton::toggled, this, [this, chip, wire](bool on) {
            // Removing first keeps a role from being listed twice and puts a newly checked one
            // last. From CASHIER, ADMIN, switching CASHIER off and on gives ADMIN, CASHIER.
            _roles.removeAll(wire);
            if (on)
                _roles.append(wire);
            setStyleState(chip, "selected", on);
        });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    roleBlock->addLayout(chips);
    roleBlock->addStretch(1);

    storeBlock->addWidget(
        adminFieldLabel(t.tr(QStringLiteral("staff.branch")) + QStringLiteral(" *")));
    _store->setObjectName(QStringLiteral("inviteStoreField"));
    // The prompt sits at index 0 with an empty id, which submit() refuses as no choice. Real
    // stores therefore start at index 1, the one preselected when there is a single store.
    _store->addItem(t.tr(QStringLiteral("staff.selectStore")), QString());
    // Reads the member, as the constructor's parameter has already been moved from.
    for (const StoreData &store : std::as_const(_stores))
        _store->addItem(store.name, store.id);
    // With one store there is nothing to choose.
    if (_stores.size() == 1)
        _store->setCurrentIndex(1);
    storeBlock->addWidget(_store);
    storeBlock->addStretch(1);
    column->addLayout(choices);
    column->addWidget(_footer.row);
    connect(_footer.cancel, &QPushButton::clicked, this, [this] { closeWith(QVariant()); });
    connect(_footer.submit, &QPushButton::clicked, this, [this] { submit(); });
}

QCoro::Task<std::optional<QString>> InviteStaffDialog::sentTo()
{
    const QVariant value = co_await ask();
    // An invalid value means the dialog closed without sending, which is kept apart from an
    // address in the result.
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.toString();
}

QString InviteStaffDialog::chosenStoreId() const
{
    return _store->currentData().toString();
}

QCoro::Task<> InviteStaffDialog::submit()
{
    if (_busy)
        co_return;
    const Translator *t = _app.translator;
    // Clears the message of an earlier attempt before checking again.
    showAdminProblem(_problem, {});
    const QString storeId = chosenStoreId();
    const QString email = _email->text().trimmed();
    if (email.isEmpty() || storeId.isEmpty()) {
        showAdminProblem(_problem, t->tr(QStringLiteral("staff.allFieldsRequired")));
        co_return;
    }
    if (_roles.isEmpty()) {
        showAdminProblem(_problem, t->tr(QStringLiteral("staff.selectRole")));
        co_return;
    }
    // Turns null if the dialog is destroyed during the request. What the call needs is gathered
    // into locals before the await.
    QPointer<InviteStaffDialog> self(this);
    // A copy is moved into the call, so _roles still matches the chips if the send fails and the
    // user tries again.
    QStringList roles = _roles;
    const Instant now = _app.clock->now();
    // Set after the checks, so a refused form never locks itself.
    setBusy(true);
    InvitationSent sent =
        co_await sendInvitation(*_app.api, *t, email, std::move(roles), storeId, now);
    if (!self)
        co_return;
    // An unset error marks success, and the address in the result becomes the dialog's answer.
    if (!sent.error) {
        closeWith(sent.email);
        co_return;
    }
    // Unlocks the dialog before showing the error; the fields keep their contents for another
    // attempt.
    setBusy(false);
    showAdminProblem(_problem, *sent.error);
}

// Also blocks dismissal while busy, so the user does not close the dialog before the outcome is
// known.
void InviteStaffDialog::setBusy(bool busy)
{
    _busy = busy;
    setDismissible(!busy);
    setAdminDialogBusy(_footer, _app.translator->tr(QStringLiteral("invite.send")), busy);
}

} // namespace corvanta
