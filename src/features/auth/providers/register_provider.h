#pragma once

#include "core/platform/ticker.h"
#include "features/auth/data/auth_api_service.h"
#include "features/auth/providers/auth_form_provider.h"

#include <QCoroTask>

namespace corvanta {

class AuthProvider;

// The state of the registration page: the form, then, when the backend wants the e-mail address
// confirmed, the one-time-code step with its resend countdown.
class RegisterProvider : public AuthFormProvider
{
    Q_OBJECT

public:
    static constexpr int kCodeLength = 6;
    static constexpr int kResendSeconds = 60;
    static constexpr int kMinimumPasswordLength = 6;

    RegisterProvider(AuthApiService api, AuthProvider &auth, const Translator &translator,
                     const TickerFactory &tickers, QObject *parent = nullptr);

    // The English name of the chosen country.
    const QString &country() const { return _country; }
    void setCountry(const QString &country);

    bool isCodeStep() const { return _codeStep; }
    bool isVerifying() const { return _verifying; }
    int secondsLeft() const { return _secondsLeft; }
    // The trimmed address the code went to.
    const QString &email() const { return _email; }

    // Checks the form and registers. `form.country` is ignored: the chosen country is sent.
    void submit(Registration form, const QString &confirmPassword);
    // Verifies a code of six characters unless a verification runs.
    void verify(const QString &code);
    // Sends a new code once the countdown has run out.
    void resend();
    // Back from the code step to the form; the countdown keeps running.
    void backToForm();

Q_SIGNALS:
    // Registered without a code step: the user signs in on the sign-in page.
    void registered();
    void signedIn(const QString &landingPath);
    // A new code was sent: the code boxes are emptied.
    void codeResent();

private:
    std::optional<QString> problemOf(const Registration &form,
                                     const QString &confirmPassword) const;
    QCoro::Task<> registerAccount(Registration form);
    QCoro::Task<> verifyCode(QString code);
    QCoro::Task<> resendCode();
    void startCountdown();
    void tick();

    AuthApiService _api;
    AuthProvider &_auth;
    Ticker *_countdown;
    QString _country = QStringLiteral("Bangladesh");
    bool _codeStep = false;
    bool _verifying = false;
    bool _resending = false;
    int _secondsLeft = 0;
    QString _email;
};

} // namespace corvanta
