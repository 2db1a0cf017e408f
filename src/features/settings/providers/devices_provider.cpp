/*
 * Runs one guarded request that ends the other sessions, then reports the outcome by signals. The
 * provider may be destroyed while the request is out, so what is needed afterwards sits in locals
 * and members are touched only once `self` has been checked.
 */
#include "features/settings/providers/devices_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"

#include <QPointer>

namespace corvanta {

DevicesProvider::DevicesProvider(ApiClient &client, AuthProvider &auth,
                                 const Translator &translator, QObject *parent)
    : QObject(parent)
    , _api(client)
    , _auth(auth)
    , _translator(translator)
{}

QCoro::Task<> DevicesProvider::revokeOthers()
{
    // A second call during a running one ends at once, without a signal.
    if (_busy)
        co_return;
    QPointer<DevicesProvider> self(this);
    const UserSettingsApiService api = _api;
    // The new token must be handed over even when this provider has gone, and `_auth` could not be
    // read through it then. The AuthProvider itself has to outlive the call.
    AuthProvider *auth = &_auth;
    _busy = true;
    Q_EMIT changed();
    try {
        const QString token = co_await api.revokeSessions();
        // The old token is void on the backend now: this device takes the new one in any case.
        if (!token.isEmpty())
            co_await auth->refreshToken(token);
        if (!self)
            co_return;
        // The flag falls before the signals, so a slot that asks `isBusy()` already gets false.
        _busy = false;
        Q_EMIT changed();
        Q_EMIT revoked();
    } catch (...) {
        // Failures of either await land here and are reported even when nobody is left to receive
        // `failed`.
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("sign out other devices"));
        if (!self)
            co_return;
        _busy = false;
        Q_EMIT changed();
        Q_EMIT failed(writeErrorMessage(_translator, failure,
                                        _translator.tr(QStringLiteral("settings.revokeFailed"))));
    }
}

} // namespace corvanta
