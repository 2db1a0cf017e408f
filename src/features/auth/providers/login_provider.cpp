/*
 * Signs a user in: it sends the credentials, starts the session with the result and announces the
 * landing page. There are two waits, and the provider may be destroyed during either, so each is
 * followed by its own check.
 */
#include "features/auth/providers/login_provider.h"

#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "features/auth/utils/session_start.h"

#include <QPointer>

namespace corvanta {

LoginProvider::LoginProvider(AuthApiService api, AuthProvider &auth, const Translator &translator,
                             QObject *parent)
    : AuthFormProvider(translator, parent)
    , _api(api)
    , _auth(auth)
{}

void LoginProvider::showSessionMessage()
{
    // A text that is no translation key, such as the server's own words, shows as it stands.
    if (const std::optional<QString> key = _auth.consumeSessionMessageKey())
        setError(text(*key));
}

void LoginProvider::submit(const QString &email, const QString &password)
{
    if (isLoading())
        return;
    // Only the address is trimmed; spaces in a password may belong to it.
    signIn(email.trimmed(), password);
}

QCoro::Task<> LoginProvider::signIn(QString email, QString password)
{
    QPointer<LoginProvider> self(this);
    begin();
    try {
        SignInResult result = co_await _api.login(email, password);
        if (!self)
            co_return;
        // Reads the member _auth, so it must stay behind the check above.
        const QString landing = co_await startSession(_auth, std::move(result));
        if (!self)
            co_return;
        // The busy flag falls before signedIn, so its listeners find an idle form.
        setLoading(false);
        Q_EMIT signedIn(landing);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("sign-in"));
        if (!self)
            co_return;
        // A failure to start the session lands here too, not just a refused login.
        showFailure(failure, QStringLiteral("auth.loginFailed"));
        setLoading(false);
    }
}

} // namespace corvanta
