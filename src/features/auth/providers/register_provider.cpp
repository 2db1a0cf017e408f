/*
 * Takes a registration through its form and, when the backend wants the address confirmed, through
 * a one-time code. The public calls are guards that start a coroutine and return at once. State
 * changes reach the page through changed(), and the flow ends in registered() or signedIn(). The
 * page may be closed while a request runs, so each coroutine checks a QPointer to the provider
 * after a wait before it touches a member.
 */
#include "features/auth/providers/register_provider.h"

#include "core/observability/error_reporter.h"
#include "features/auth/utils/session_start.h"

#include <QPointer>

namespace corvanta {

RegisterProvider::RegisterProvider(AuthApiService api, AuthProvider &auth,
                                   const Translator &translator, const TickerFactory &tickers,
                                   QObject *parent)
    : AuthFormProvider(translator, parent)
    , _api(api)
    , _auth(auth)
    , _countdown(tickers(this))
{
    connect(_countdown, &Ticker::ticked, this, &RegisterProvider::tick);
}

void RegisterProvider::setCountry(const QString &country)
{
    _country = country;
    Q_EMIT changed();
}

// Returns a translation key, not a text, and the first failing rule wins. Trimming serves only the
// emptiness test: three spaces count as missing, but the password is measured and compared as
// typed. A five-character password gives auth.passwordMin even when the confirmation differs too.
std::optional<QString> RegisterProvider::problemOf(const Registration &form,
                                                   const QString &confirmPassword) const
{
    for (const QString *field : {&form.name, &form.email, &form.password, &confirmPassword,
                                 &form.organizationName, &form.storeName})
        if (field->trimmed().isEmpty())
            return QStringLiteral("validation.required");
    if (form.password.size() < kMinimumPasswordLength)
        return QStringLiteral("auth.passwordMin");
    if (form.password != confirmPassword)
        return QStringLiteral("auth.passwordsDoNotMatch");
    return std::nullopt;
}

void RegisterProvider::submit(Registration form, const QString &confirmPassword)
{
    if (isLoading())
        return;
    if (const std::optional<QString> problem = problemOf(form, confirmPassword)) {
        setError(text(*problem));
        return;
    }
    // Every text goes as typed: the backend judges the address.
    form.country = _country;
    registerAccount(std::move(form));
}

QCoro::Task<> RegisterProvider::registerAccount(Registration form)
{
    QPointer<RegisterProvider> self(this);
    begin();
    // Copied before the form is moved into the request, since the code step still needs the
    // address afterwards.
    const QString email = form.email;
    try {
        const bool verificationRequired = co_await _api.registerAccount(std::move(form));
        if (!self)
            co_return;
        setLoading(false);
        if (!verificationRequired) {
            Q_EMIT registered();
            co_return;
        }
        _email = email;
        _codeStep = true;
        startCountdown();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Reported before the check of self, so the failure is recorded even when the page has
        // gone.
        ErrorReporter::report(failure, QStringLiteral("registration"));
        if (!self)
            co_return;
        showFailure(failure, QStringLiteral("auth.registrationFailed"));
        setLoading(false);
    }
}

void RegisterProvider::verify(const QString &code)
{
    if (code.size() < kCodeLength || _verifying)
        return;
    verifyCode(code);
}

// Takes the code by value: the coroutine outlives the call, and a reference could dangle while it
// is suspended.
QCoro::Task<> RegisterProvider::verifyCode(QString code)
{
    QPointer<RegisterProvider> self(this);
    // Raised before the first wait, because the guard in verify() relies on it to refuse a second
    // code.
    _verifying = true;
    setError(QString());
    Q_EMIT changed();
    try {
        SignInResult result = co_await _api.verifyOtp(_email, code);
        if (!self)
            co_return;
        const QString landing = co_await startSession(_auth, std::move(result));
        if (!self)
            co_return;
        _verifying = false;
        Q_EMIT changed();
        Q_EMIT signedIn(landing);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("code verification"));
        if (!self)
            co_return;
        _verifying = false;
        showFailure(failure, QStringLiteral("auth.verificationFailed"));
        Q_EMIT changed();
    }
}

void RegisterProvider::resend()
{
    // One request at a time: a second tap while the first is on its way would send two codes.
    if (_secondsLeft >= 1 || _resending)
        return;
    resendCode();
}

QCoro::Task<> RegisterProvider::resendCode()
{
    QPointer<RegisterProvider> self(this);
    _resending = true;
    setError(QString());
    try {
        co_await _api.resendOtp(_email);
        if (!self)
            co_return;
        _resending = false;
        Q_EMIT codeResent();
        startCountdown();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("code resend"));
        if (!self)
            co_return;
        // The countdown is not restarted on failure, so _secondsLeft stays below 1 and the user
        // can ask again at once.
        _resending = false;
        showFailure(failure, QStringLiteral("auth.resendFailed"));
    }
}

void RegisterProvider::backToForm()
{
    _codeStep = false;
    Q_EMIT changed();
}

void RegisterProvider::startCountdown()
{
    _secondsLeft = kResendSeconds;
    _countdown->start(std::chrono::seconds(1));
    Q_EMIT changed();
}

void RegisterProvider::tick()
{
    // From 60, the sixtieth tick brings the count to 0 and announces it; the next one finds 0 and
    // only stops the ticker.
    if (_secondsLeft < 1) {
        _countdown->stop();
        return;
    }
    --_secondsLeft;
    Q_EMIT changed();
}

} // namespace corvanta
