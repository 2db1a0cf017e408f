#pragma once

#include "features/auth/data/auth_api_service.h"
#include "features/auth/providers/auth_form_provider.h"

#include <QCoroTask>

namespace corvanta {

class AuthProvider;

// The state of the sign-in page: signs in with e-mail and password and hands the session over.
class LoginProvider : public AuthFormProvider
{
    Q_OBJECT

public:
    LoginProvider(AuthApiService api, AuthProvider &auth, const Translator &translator,
                  QObject *parent = nullptr);

    // Shows, once, the message with which the last session was ended.
    void showSessionMessage();

    // Signs in unless a sign-in is running. The fields must have passed their checks; the
    // e-mail address is sent trimmed.
    void submit(const QString &email, const QString &password);

Q_SIGNALS:
    void signedIn(const QString &landingPath);

private:
    QCoro::Task<> signIn(QString email, QString password);

    AuthApiService _api;
    AuthProvider &_auth;
};

} // namespace corvanta
