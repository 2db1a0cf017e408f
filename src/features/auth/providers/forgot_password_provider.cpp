/*
 * Runs the two requests of a password reset and moves from the e-mail step to the code step once
 * the first succeeds. The public methods check the busy flag and start a coroutine without waiting
 * for it, so each coroutine handles its own failures.
 */
#include "features/auth/providers/forgot_password_provider.h"

#include "core/observability/error_reporter.h"

#include <QPointer>

namespace corvanta {

namespace {

const QString kFallback = QStringLiteral("auth.resetFailed");

} // namespace

ForgotPasswordProvider::ForgotPasswordProvider(AuthApiService api, const Translator &translator,
                                               QObject *parent)
    : AuthFormProvider(translator, parent)
    , _api(api)
{}

void ForgotPasswordProvider::sendCode(const QString &email)
{
    // The backend judges the address; its refusal shows in the banner.
    if (isLoading())
        return;
    // The task runs at once up to its first wait, so begin() has set the busy flag before a second
    // tap arrives.
    requestCode(email.trimmed());
}

void ForgotPasswordProvider::reset(const QString &email, const QString &code,
                                   const QString &password)
{
    // The code is not trimmed: "123456" passes, while "123456 " has seven characters and is
    // ignored.
    if (isLoading() || !canReset(code))
        return;
    requestReset(email.trimmed(), code, password);
}

QCoro::Task<> ForgotPasswordProvider::requestCode(QString email)
{
    // The provider may be destroyed during the wait, so this is checked before any member is
    // touched again.
    QPointer<ForgotPasswordProvider> self(this);
    begin();
    try {
        co_await _api.forgotPassword(email);
        if (!self)
            co_return;
        // Set before setLoading emits changed(), so listeners already find the new step.
        _step = Step::code;
        _email = email;
        setLoading(false);
        Q_EMIT codeSent();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Reported before the check, so a failure is recorded even when the provider is gone.
        ErrorReporter::report(failure, QStringLiteral("reset code request"));
        if (!self)
            co_return;
        showFailure(failure, kFallback);
        setLoading(false);
    }
}

QCoro::Task<> ForgotPasswordProvider::requestReset(QString email, QString code, QString password)
{
    QPointer<ForgotPasswordProvider> self(this);
    begin();
    try {
        co_await _api.resetPassword(email, code, password);
        if (!self)
            co_return;
        setLoading(false);
        Q_EMIT passwordReset();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("password reset"));
        if (!self)
            co_return;
        showFailure(failure, kFallback);
        setLoading(false);
    }
}

} // namespace corvanta
