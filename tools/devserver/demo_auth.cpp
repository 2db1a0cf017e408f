#include "demo_auth.h"

#include "demo_account_settings.h"
#include "demo_auth_state.h"

#include "fake_backend/fake_backend.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QMutex>
#include <QRandomGenerator>

#include <cstdio>

namespace corvanta::fake {

namespace {

QByteArray compact(const QJsonObject &object)
{
    return compactJson(object);
}

QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

QString emailOf(const QJsonObject &body)
{
    return body.value("email").toString().trimmed().toLower();
}

QString sixDigits()
{
    return QString::number(QRandomGenerator::system()->bounded(100000, 1000000));
}

// A token shaped as the backend's (header, claims, signature), valid for a day.
QString tokenForUser(const QJsonObject &user)
{
    const QJsonObject claims{{"sub", user.value("id")},
                             {"role", user.value("role")},
                             {"roles", user.value("roles")},
                             {"exp", QDateTime::currentSecsSinceEpoch() + 24 * 3600}};
    const auto part = [](const QByteArray &bytes) {
        return QString::fromLatin1(
            bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    return part(R"({"alg":"HS256","typ":"JWT"})") + u'.' + part(compact(claims)) + u'.' +
           part("dev-server");
}

void announce(const char *what, const QString &email, const QString &code)
{
    std::printf("%s for %s: %s\n", what, qPrintable(email), qPrintable(code));
    std::fflush(stdout);
}

} // namespace

QByteArray compactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString demoTokenFor(const QJsonObject &user)
{
    return tokenForUser(user);
}

FakeResponse DemoAuthState::session(const QString &email)
{
    const Account &account = accounts[email];
    const QString token = demoTokenFor(account.user);
    tokens.insert(token, email);
    return FakeResponse::json(
        compact({{"token", token}, {"user", account.user}, {"stores", account.stores}}));
}

std::optional<QString> DemoAuthState::signedInEmail(const RecordedRequest &request) const
{
    const QByteArray header = request.header("authorization").value_or(QByteArray());
    const QString token = QString::fromLatin1(header).remove(QStringLiteral("Bearer ")).trimmed();
    const auto found = tokens.constFind(token);
    if (found == tokens.cend())
        return std::nullopt;
    return *found;
}

DemoAuth::DemoAuth(const QList<DemoAccount> &accounts, QString password)
    : _state(std::make_shared<DemoAuthState>())
{
    for (const DemoAccount &account : accounts) {
        const QString email = account.user.value("email").toString().toLower();
        _state->accounts.insert(email, {password, account.user, account.stores, true});
        if (account.user.value("assignedStoreId").isNull())
            _state->stores = account.stores;
    }
}

DemoAuth::~DemoAuth() = default;

void DemoAuth::install(FakeBackend &backend) const
{
    const std::shared_ptr<DemoAuthState> state = _state;

    backend.on("POST", "/auth/login", [state](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        const QString email = emailOf(body);
        QMutexLocker lock(&state->mutex);
        const auto account = state->accounts.constFind(email);
        if (account == state->accounts.cend() ||
            account->password != body.value("password").toString())
            return FakeResponse::error(400, "INVALID_CREDENTIALS", "Invalid email or password");
        if (!account->verified)
            return FakeResponse::error(403, "EMAIL_NOT_VERIFIED", "Please verify your email first");
        return state->session(email);
    });

    backend.on("POST", "/auth/register", [state](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        const QString email = emailOf(body);
        QMutexLocker lock(&state->mutex);
        if (state->accounts.contains(email) && state->accounts[email].verified)
            return FakeResponse::error(409, "EMAIL_TAKEN", "An account with this email exists");
        const QString n = QString::number(state->nextId++);
        const QJsonObject store{{"id", "store-new-" + n},
                                {"name", body.value("storeName").toString()},
                                {"quickSaleEnabled", true}};
        const QJsonObject user{{"id", "user-new-" + n},
                               {"name", body.value("name").toString()},
                               {"email", email},
                               {"role", "OWNER"},
                               {"roles", QJsonArray{"OWNER"}},
                               {"organizationId", "org-new-" + n},
                               {"organizationName", body.value("organizationName").toString()},
                               {"country", body.value("country").toString()},
                               {"hasSecurityPin", false}};
        state->accounts.insert(email,
                               {body.value("password").toString(), user, QJsonArray{store}, false});
        const QString code = sixDigits();
        state->signupCodes.insert(email, code);
        announce("Registration code", email, code);
        return FakeResponse::json(compact({{"verificationRequired", true}}), 201);
    });

    backend.on("POST", "/auth/verify-otp", [state](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        const QString email = emailOf(body);
        QMutexLocker lock(&state->mutex);
        if (!state->signupCodes.contains(email) ||
            state->signupCodes.value(email) != body.value("code").toString())
            return FakeResponse::error(400, "INVALID_OTP", "The code is wrong or has expired");
        state->signupCodes.remove(email);
        state->accounts[email].verified = true;
        return state->session(email);
    });

    backend.on("POST", "/auth/resend-otp", [state](const RecordedRequest &request) {
        const QString email = emailOf(bodyOf(request));
        QMutexLocker lock(&state->mutex);
        if (state->signupCodes.contains(email)) {
            const QString code = sixDigits();
            state->signupCodes.insert(email, code);
            announce("Registration code", email, code);
        }
        return FakeResponse::json(compact({{"ok", true}}));
    });

    backend.on("POST", "/auth/forgot-password", [state](const RecordedRequest &request) {
        const QString email = emailOf(bodyOf(request));
        QMutexLocker lock(&state->mutex);
        // The same answer whether or not the address has an account.
        if (state->accounts.contains(email)) {
            const QString code = sixDigits();
            state->resetCodes.insert(email, code);
            announce("Password reset code", email, code);
        }
        return FakeResponse::json(compact({{"ok", true}}));
    });

    backend.on("POST", "/auth/reset-password", [state](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        const QString email = emailOf(body);
        QMutexLocker lock(&state->mutex);
        if (!state->resetCodes.contains(email) ||
            state->resetCodes.value(email) != body.value("code").toString())
            return FakeResponse::error(400, "INVALID_CODE", "The code is wrong or has expired");
        const QString password = body.value("password").toString();
        if (password.size() < 6)
            return FakeResponse::error(400, "WEAK_PASSWORD", "Use at least 6 characters");
        state->resetCodes.remove(email);
        state->accounts[email].password = password;
        // Every session of the account ends.
        for (auto it = state->tokens.begin(); it != state->tokens.end();)
            it = it.value() == email ? state->tokens.erase(it) : std::next(it);
        return FakeResponse::json(compact({{"ok", true}}));
    });

    backend.on("GET", "/users/me", [state](const RecordedRequest &request) {
        QMutexLocker lock(&state->mutex);
        const std::optional<QString> email = state->signedInEmail(request);
        if (!email)
            return FakeResponse::error(401, "UNAUTHORIZED", "Please sign in");
        const Account &account = state->accounts[*email];
        return FakeResponse::json(compact({{"user", account.user}, {"stores", account.stores}}));
    });

    backend.on("POST", "/users/me/security-pin", [state](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        QMutexLocker lock(&state->mutex);
        const std::optional<QString> email = state->signedInEmail(request);
        if (!email)
            return FakeResponse::error(401, "UNAUTHORIZED", "Please sign in");
        Account &account = state->accounts[*email];
        if (account.password != body.value("currentPassword").toString())
            return FakeResponse::error(400, "INVALID_PASSWORD", "The password is not correct");
        // A null PIN removes it.
        if (body.value("securityPin").isNull()) {
            account.user.insert("hasSecurityPin", false);
            return FakeResponse::json(compact({{"ok", true}}));
        }
        const QString pin = body.value("securityPin").toString();
        if (pin.size() < 4 || pin.size() > 6)
            return FakeResponse::error(400, "INVALID_PIN", "Use 4 to 6 digits");
        account.user.insert("hasSecurityPin", true);
        return FakeResponse::json(compact({{"ok", true}}));
    });

    installDemoAccountSettings(backend, state);
}

} // namespace corvanta::fake
