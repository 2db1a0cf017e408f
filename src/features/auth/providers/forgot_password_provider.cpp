#include "features/auth/providers/forgot_password_provider.h"

#include "features/auth/utils/email_address.h"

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
    if (isLoading())
        return;
    if (const std::optional<QString> problem = emailProblem(email)) {
        setError(text(*problem));
        return;
    }
    requestCode(email.trimmed());
}

void ForgotPasswordProvider::reset(const QString &email, const QString &code,
                                   const QString &password)
{
    if (isLoading() || !canReset(code))
        return;
    requestReset(email.trimmed(), code, password);
}

QCoro::Task<> ForgotPasswordProvider::requestCode(QString email)
{
    QPointer<ForgotPasswordProvider> self(this);
    begin();
    try {
        co_await _api.forgotPassword(email);
        if (!self)
            co_return;
        _step = Step::code;
        _email = email;
        setLoading(false);
        Q_EMIT codeSent();
    } catch (...) {
        if (!self)
            co_return;
        fail(std::current_exception(), kFallback, QStringLiteral("reset code request"));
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
        if (!self)
            co_return;
        fail(std::current_exception(), kFallback, QStringLiteral("password reset"));
        setLoading(false);
    }
}

} // namespace corvanta
