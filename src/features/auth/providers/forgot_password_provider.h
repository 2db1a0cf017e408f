#pragma once

#include "features/auth/data/auth_api_service.h"
#include "features/auth/providers/auth_form_provider.h"

#include <QCoroTask>

namespace corvanta {

// The state of the password reset page: first the e-mail step, which has a reset code sent, then
// the code step, which sets the new password. It never signs anybody in.
class ForgotPasswordProvider : public AuthFormProvider
{
    Q_OBJECT

public:
    enum class Step { email, code };
    static constexpr int kCodeLength = 6;

    ForgotPasswordProvider(AuthApiService api, const Translator &translator,
                           QObject *parent = nullptr);

    Step step() const { return _step; }
    // The trimmed address the code went to.
    const QString &email() const { return _email; }

    static bool canReset(const QString &code) { return code.size() == kCodeLength; }

    void sendCode(const QString &email);
    // Does nothing unless the code has exactly six characters.
    void reset(const QString &email, const QString &code, const QString &password);

Q_SIGNALS:
    void codeSent();
    void passwordReset();

private:
    QCoro::Task<> requestCode(QString email);
    QCoro::Task<> requestReset(QString email, QString code, QString password);

    AuthApiService _api;
    Step _step = Step::email;
    QString _email;
};

} // namespace corvanta
