/*
 * Runs the account requests one at a time and reports their course by signals. Each request checks
 * its input, marks the provider busy, waits for the service, and then writes the result into the
 * session or words the failure. The provider may be destroyed during a wait, so what is needed
 * afterwards is copied to locals first and members are touched only after the guard is checked.
 */
#include "features/profile/providers/account_provider.h"

#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"

#include <QPointer>

namespace corvanta {

AccountProvider::AccountProvider(UserSettingsApiService api, AuthProvider &auth,
                                 const Translator &translator, QObject *parent)
    : QObject(parent)
    , _api(api)
    , _auth(auth)
    , _translator(translator)
{}

QCoro::Task<> AccountProvider::saveProfile(QString name, QString password)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || _busy)
        co_return;
    QPointer<AccountProvider> self(this);
    const UserSettingsApiService api = _api;
    AuthProvider *auth = &_auth;
    setBusy(true);
    try {
        const JsonObject answer = co_await api.updateProfile(trimmed, password);
        // The session is updated before the guard is checked, so a saved name counts even when the
        // provider is gone. The auth provider must therefore outlive the request. With nobody
        // signed in any more, there is nothing to update.
        if (std::optional<UserInfo> user = auth->user()) {
            const JsonValue saved = answer.value(QStringLiteral("name"));
            user->name = saved.isString() ? saved.toString() : trimmed;
            auth->updateUser(*user);
        }
        if (!self)
            co_return;
        // Busy ends before the signal, so a slot may start the next request at once.
        setBusy(false);
        Q_EMIT profileSaved();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("edit profile"));
        if (!self)
            co_return;
        fail(failure, QStringLiteral("Failed to update profile"));
    }
}

QCoro::Task<> AccountProvider::requestEmailChange(QString newEmail, QString currentPassword)
{
    const QString email = newEmail.trimmed();
    if (_busy || email.isEmpty() || currentPassword.isEmpty())
        co_return;
    QPointer<AccountProvider> self(this);
    const UserSettingsApiService api = _api;
    setBusy(true);
    try {
        // The service takes the password first, the reverse of this method; both are strings, so
        // the compiler would not notice a swap.
        co_await api.requestEmailChange(currentPassword, email);
        if (!self)
            co_return;
        // Set before setBusy emits changed, so listeners already see the address of the code step.
        _pendingEmail = email;
        setBusy(false);
        Q_EMIT codeSent();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("request e-mail change"));
        if (!self)
            co_return;
        fail(failure, QStringLiteral("Failed to request email change"));
    }
}

QCoro::Task<> AccountProvider::verifyEmailChange(QString code)
{
    const QString trimmed = code.trimmed();
    // The address is copied so that the request and the session update use the same one.
    const QString email = _pendingEmail;
    if (_busy || email.isEmpty() || trimmed.isEmpty())
        co_return;
    QPointer<AccountProvider> self(this);
    const UserSettingsApiService api = _api;
    AuthProvider *auth = &_auth;
    setBusy(true);
    try {
        co_await api.verifyEmailChange(trimmed, email);
        if (std::optional<UserInfo> user = auth->user()) {
            user->email = email;
            auth->updateUser(*user);
        }
        if (!self)
            co_return;
        // Busy stays set, so further requests and backToRequest do nothing from here on.
        Q_EMIT emailChanged();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("verify e-mail change"));
        if (!self)
            co_return;
        fail(failure, QStringLiteral("Failed to verify email"));
    }
}

void AccountProvider::backToRequest()
{
    if (_busy || _pendingEmail.isEmpty())
        return;
    _pendingEmail.clear();
    Q_EMIT changed();
}

void AccountProvider::setBusy(bool busy)
{
    _busy = busy;
    Q_EMIT changed();
}

// Callers check their guard first, because this touches members. The provider is idle again before
// failed goes out, so a slot can retry.
void AccountProvider::fail(const std::exception_ptr &failure, const QString &fallback)
{
    setBusy(false);
    Q_EMIT failed(writeErrorMessage(_translator, failure, fallback));
}

} // namespace corvanta
