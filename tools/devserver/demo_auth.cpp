/*
 * Serves the demo server's sign-in: login, registration with a code, password reset, the current
 * user and the security PIN. DemoAuth owns a DemoAuthState through a shared pointer, and install
 * gives that pointer to the handlers, which lock its mutex before they touch accounts, codes or
 * tokens. A sign-in stores a token that leads to an e-mail address, and later requests find their
 * account through it. The state and restore methods turn all this into JSON and back, with digests
 * in place of passwords and tokens, so sessions can carry on after a restart.
 */
#include "demo_auth.h"

#include "demo_account_settings.h"
#include "demo_auth_state.h"

#include "fake_backend/fake_backend.h"

#include <QCryptographicHash>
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
    // A body that is not a JSON object gives an empty object, so its fields read as empty and no
    // parse error is reported.
    return QJsonDocument::fromJson(request.body).object();
}

QString emailOf(const QJsonObject &body)
{
    return body.value("email").toString().trimmed().toLower();
}

// Lets a session be saved and recognised later without keeping the token itself. The hex form is
// plain ASCII, so it can serve as a JSON key.
QByteArray tokenDigest(const QString &token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex();
}

// "salt:digest", the digest of the salt and the password.
QByteArray saltedDigest(const QByteArray &salt, const QString &password)
{
    // The salt is written in front so that hasPassword can read it back and repeat the same
    // computation.
    return salt + ':' +
           QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256).toHex();
}

QString sixDigits()
{
    // The upper bound is exclusive, so codes run from 100000 to 999999 and never need a leading
    // zero.
    return QString::number(QRandomGenerator::system()->bounded(100000, 1000000));
}

// A token shaped as the backend's (header, claims, signature), valid for a day.
QString tokenForUser(const QJsonObject &user)
{
    // The expiry is in seconds since the epoch, 24 * 3600 = 86400 after now.
    const QJsonObject claims{{"sub", user.value("id")},
                             {"role", user.value("role")},
                             {"roles", user.value("roles")},
                             {"exp", QDateTime::currentSecsSinceEpoch() + 24 * 3600}};
    // The URL alphabet without padding is the form that the parts of a JSON Web Token use.
    const auto part = [](const QByteArray &bytes) {
        return QString::fromLatin1(
            bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    // The last part is fixed text, not computed from the other two: the server knows a token by
    // looking it up in its map.
    return part(R"({"alg":"HS256","typ":"JWT"})") + u'.' + part(compact(claims)) + u'.' +
           part("dev-server");
}

void announce(const char *what, const QString &email, const QString &code)
{
    std::printf("%s for %s: %s\n", what, qPrintable(email), qPrintable(code));
    // Flushed so that the code appears at once even when the output goes to a file or pipe.
    std::fflush(stdout);
}

} // namespace

QByteArray compactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Makes the token builder, which is local to this file, available to the account routes; the
// caller still has to store the token before it is accepted.
QString demoTokenFor(const QJsonObject &user)
{
    return tokenForUser(user);
}

// Signs the account in and builds the answer shared by login and code verification. It takes no
// lock, so the caller must hold the mutex. Tokens issued earlier stay in the map and keep working.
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
    // A request without the header ends up with an empty token and is treated like one with an
    // unknown token.
    const QByteArray header = request.header("authorization").value_or(QByteArray());
    const QString token = QString::fromLatin1(header).remove(QStringLiteral("Bearer ")).trimmed();
    const auto found = tokens.constFind(token);
    if (found != tokens.cend())
        return *found;
    // After a restore only the digests of earlier tokens are known, so a token missing from the
    // first map is hashed and looked for among them.
    const auto saved = savedSessions.constFind(tokenDigest(token));
    if (saved != savedSessions.cend())
        return *saved;
    return std::nullopt;
}

// Both maps are cleared for the address; leaving out the saved one would let sessions from before
// a restart live on.
void DemoAuthState::endSessionsOf(const QString &email)
{
    tokens.removeIf([&email](const auto &session) { return session.value() == email; });
    savedSessions.removeIf([&email](const auto &session) { return session.value() == email; });
}

bool Account::hasPassword(const QString &given) const
{
    // A restored account has only a digest, and that then decides. The salt is the text before the
    // first colon: from "ab12:9f..." it takes "ab12", hashes it with the given password and
    // compares the whole string.
    if (!passwordDigest.isEmpty())
        return saltedDigest(passwordDigest.left(passwordDigest.indexOf(':')), given) ==
               passwordDigest;
    return password == given;
}

void Account::setPassword(const QString &given)
{
    password = given;
    // The old digest has to go, because hasPassword prefers it and would otherwise keep accepting
    // the former password.
    passwordDigest.clear();
}

// Gives the form in which a password is saved. A digest from an earlier restore is passed on
// unchanged, as the plain password is not known; a plain one gets a fresh random salt on each
// call, so two saves differ although both match the same password.
QByteArray Account::savedPassword() const
{
    if (!passwordDigest.isEmpty())
        return passwordDigest;
    return saltedDigest(QByteArray::number(QRandomGenerator::system()->generate64(), 16), password);
}

DemoAuth::DemoAuth(const QList<DemoAccount> &accounts, QString password)
    : _state(std::make_shared<DemoAuthState>())
{
    for (const DemoAccount &account : accounts) {
        const QString email = account.user.value("email").toString().toLower();
        // All demo accounts start with the same password and count as verified, so they can sign
        // in without a code.
        _state->accounts.insert(email, {password, account.user, account.stores, true});
        // An account with an explicit null here belongs to no single store, so its list serves as
        // the organisation's. A missing key is undefined, not null, and does not count; if several
        // accounts qualify, the last one wins.
        if (account.user.value("assignedStoreId").isNull())
            _state->stores = account.stores;
    }
}

DemoAuth::~DemoAuth() = default;

// Takes the whole snapshot under one lock, so accounts and sessions fit together. Codes that are
// still waiting to be entered are not included.
QJsonObject DemoAuth::state() const
{
    QMutexLocker lock(&_state->mutex);
    QJsonObject accounts;
    for (auto each = _state->accounts.cbegin(); each != _state->accounts.cend(); ++each)
        accounts.insert(each.key(),
                        QJsonObject{{"password", QString::fromLatin1(each->savedPassword())},
                                    {"user", each->user},
                                    {"stores", each->stores},
                                    {"verified", each->verified}});
    QJsonObject sessions;
    // Live tokens are hashed on the way out, while the saved sessions below are digests already
    // and hashing them again would make them useless.
    for (auto each = _state->tokens.cbegin(); each != _state->tokens.cend(); ++each)
        sessions.insert(QString::fromLatin1(tokenDigest(each.key())), each.value());
    for (auto each = _state->savedSessions.cbegin(); each != _state->savedSessions.cend(); ++each)
        sessions.insert(QString::fromLatin1(each.key()), each.value());
    QJsonArray invitations;
    for (const QJsonObject &invitation : std::as_const(_state->invitations))
        invitations.append(invitation);
    return {{"accounts", accounts},
            {"sessions", sessions},
            {"nextId", _state->nextId},
            {"stores", _state->stores},
            {"cashierDiscountPercent", _state->cashierDiscountPercent},
            {"invitations", invitations}};
}

// Replaces the accounts, sessions, stores and invitations with those of a snapshot. It changes the
// object that the handlers share, so it also takes effect after install.
void DemoAuth::restore(const QJsonObject &saved) const
{
    QMutexLocker lock(&_state->mutex);
    _state->accounts.clear();
    const QJsonObject accounts = saved.value("accounts").toObject();
    for (auto each = accounts.constBegin(); each != accounts.constEnd(); ++each) {
        const QJsonObject account = each.value().toObject();
        // The plain password stays empty, as the snapshot holds only a digest. An account saved
        // without the "verified" key counts as verified.
        Account restored{{},
                         account.value("user").toObject(),
                         account.value("stores").toArray(),
                         account.value("verified").toBool(true)};
        restored.passwordDigest = account.value("password").toString().toLatin1();
        _state->accounts.insert(each.key(), restored);
    }
    _state->tokens.clear();
    _state->savedSessions.clear();
    const QJsonObject sessions = saved.value("sessions").toObject();
    // The keys are digests, so they go to savedSessions; signedInEmail matches a client's old
    // token against them.
    for (auto each = sessions.constBegin(); each != sessions.constEnd(); ++each)
        _state->savedSessions.insert(each.key().toLatin1(), each.value().toString());
    // The counter goes on from the saved number, so new ids do not repeat those in the restored
    // data; without a saved number it stays as it is.
    _state->nextId = saved.value("nextId").toInt(_state->nextId);
    _state->stores = saved.value("stores").toArray();
    _state->cashierDiscountPercent =
        saved.value("cashierDiscountPercent").toInt(_state->cashierDiscountPercent);
    _state->invitations.clear();
    for (const QJsonValue &invitation : saved.value("invitations").toArray())
        _state->invitations.append(invitation.toObject());
}

void DemoAuth::install(FakeBackend &backend) const
{
    // The handlers capture this copy and not the DemoAuth object, so they remain valid after it is
    // destroyed.
    const std::shared_ptr<DemoAuthState> state = _state;

    backend.on("POST", "/auth/login", [state](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        const QString email = emailOf(body);
        QMutexLocker lock(&state->mutex);
        const auto account = state->accounts.constFind(email);
        // An unknown address and a wrong password get the same answer, so a client cannot tell
        // which of the two was wrong.
        if (account == state->accounts.cend() ||
            !account->hasPassword(body.value("password").toString()))
            return FakeResponse::error(400, "INVALID_CREDENTIALS", "Invalid email or password");
        // Tested after the password, so only someone who knows it learns that the address is still
        // unverified.
        if (!account->verified)
            return FakeResponse::error(403, "EMAIL_NOT_VERIFIED", "Please verify your email first");
        return state->session(email);
    });

    backend.on("POST", "/auth/register", [state](const RecordedRequest &request) {
        const QJsonObject body = bodyOf(request);
        const QString email = emailOf(body);
        QMutexLocker lock(&state->mutex);
        // Only a verified account blocks the address. Registering again before that replaces the
        // waiting account and its code.
        if (state->accounts.contains(email) && state->accounts[email].verified)
            return FakeResponse::error(409, "EMAIL_TAKEN", "An account with this email exists");
        // One number ties the new records together: with 7 they are store-new-7, user-new-7 and
        // org-new-7.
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
        // Stored as unverified, so login answers 403 until the code has been entered.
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
        // The presence test is needed because value gives an empty string for an unknown address,
        // which would equal the code of a request that sent none.
        if (!state->signupCodes.contains(email) ||
            state->signupCodes.value(email) != body.value("code").toString())
            return FakeResponse::error(400, "INVALID_OTP", "The code is wrong or has expired");
        // Removed before the session starts, so a code works once; the client is signed in without
        // a separate login.
        state->signupCodes.remove(email);
        state->accounts[email].verified = true;
        return state->session(email);
    });

    backend.on("POST", "/auth/resend-otp", [state](const RecordedRequest &request) {
        const QString email = emailOf(bodyOf(request));
        QMutexLocker lock(&state->mutex);
        // Only an address that waits for verification gets a new code, and the old one stops
        // working; the answer is the same in either case.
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
            // A second request overwrites the first code, so only the latest one is accepted.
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
        // Checked before the code is removed, so after a password that is too short the same code
        // can be used again.
        if (password.size() < 6)
            return FakeResponse::error(400, "WEAK_PASSWORD", "Use at least 6 characters");
        state->resetCodes.remove(email);
        state->accounts[email].setPassword(password);
        // Every session of the account ends.
        state->endSessionsOf(email);
        return FakeResponse::json(compact({{"ok", true}}));
    });

    // Lets a client that holds a token load its user and stores again; the answer has the parts of
    // a login answer except the token.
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
        // A valid session is not enough to change the PIN: the password is needed for setting and
        // removing it alike.
        if (!account.hasPassword(body.value("currentPassword").toString()))
            return FakeResponse::error(400, "INVALID_PASSWORD", "The password is not correct");
        // A null PIN removes it.
        if (body.value("securityPin").isNull()) {
            account.user.insert("hasSecurityPin", false);
            return FakeResponse::json(compact({{"ok", true}}));
        }
        // A request without the key does not remove the PIN: a missing value is undefined, not
        // null, so it reads as an empty string here and fails the length check.
        const QString pin = body.value("securityPin").toString();
        if (pin.size() < 4 || pin.size() > 6)
            return FakeResponse::error(400, "INVALID_PIN", "Use 4 to 6 digits");
        // Only the fact that a PIN exists is kept; the PIN itself is not stored.
        account.user.insert("hasSecurityPin", true);
        return FakeResponse::json(compact({{"ok", true}}));
    });

    // Passes on the same state, so the account routes recognise the tokens issued above and change
    // the same accounts.
    installDemoAccountSettings(backend, state);
}

} // namespace corvanta::fake
