#pragma once

#include "core/providers/auth_provider.h"
#include "core/shop/money_format.h"

#include "support/backend_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace corvanta::test {

inline const Instant kNow = Instant(std::chrono::seconds(1'735'689'600)); // 2025-01-01T00:00:00Z

// A token whose payload holds the given claims, encoded as the backend encodes it: base64url
// without padding.
inline QString tokenWith(const JsonObject &claims)
{
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") +
           QString::fromLatin1(toJsonBytes(claims).toBase64(QByteArray::Base64UrlEncoding |
                                                            QByteArray::OmitTrailingEquals)) +
           QStringLiteral(".c2lnbmF0dXJl");
}

// A token that expires an hour after kNow.
inline QString validToken(JsonObject claims = {})
{
    claims.insert(QStringLiteral("exp"), qint64(1'735'689'600 + 3600));
    return tokenWith(claims);
}

inline StoreInfo store(const QString &id)
{
    StoreInfo info;
    info.id = id;
    info.name = QStringLiteral("Store ") + id;
    return info;
}

inline UserInfo user(const QString &id, std::optional<QString> assignedStoreId = std::nullopt)
{
    UserInfo user;
    user.id = id;
    user.name = QStringLiteral("User ") + id;
    user.email = id + QStringLiteral("@shop.test");
    user.role = Role::owner;
    user.setRoles({Role::owner});
    user.organizationId = QStringLiteral("org-1");
    user.assignedStoreId = std::move(assignedStoreId);
    user.organizationCountry = QStringLiteral("IN");
    user.organizationCurrency = QStringLiteral("INR");
    user.organizationTimezone = QStringLiteral("Asia/Kolkata");
    return user;
}

inline QByteArray storesJson(const QList<StoreInfo> &stores)
{
    JsonArray array;
    for (const StoreInfo &each : stores)
        array.append(each.toJson());
    return toJsonBytes(array);
}

inline QByteArray meJson(const UserInfo &user, const QList<StoreInfo> &stores)
{
    JsonObject body;
    body.insert(QStringLiteral("user"), user.toJson());
    body.insert(QStringLiteral("stores"), parseJson(storesJson(stores)));
    return toJsonBytes(body);
}

// One run of the program with its session: the preferences opened from their file, the HTTP
// client and the session over them. The environment's secret store and clock outlive it, as the
// keychain and time do.
struct ProgramRun : ClientRun
{
    explicit ProgramRun(BackendEnvironment &environment,
                        TransferTimeouts timeouts = BackendSetup().timeouts)
        : ClientRun(environment, timeouts)
        , auth(preferences, environment.secrets, client, format, environment.clock)
    {}

    FormatContext format;
    AuthProvider auth;
};

// Runs of the program over one environment, each loading the session the one before it left.
class SessionTest : public ::testing::Test, public BackendEnvironment
{
protected:
    SessionTest()
        : BackendEnvironment({.now = kNow})
    {}

    // Starts a run over the same preferences file and secret store, as a restart of the program
    // does, and waits until it has loaded the saved session.
    AuthProvider &restart()
    {
        _run.reset();
        _run = std::make_unique<ProgramRun>(*this);
        EXPECT_TRUE(QTest::qWaitFor([this] { return _run->auth.isInitialized(); }, 5000));
        return _run->auth;
    }

    AuthProvider &auth() { return _run->auth; }
    Preferences &preferences() { return _run->preferences; }

    // Signs in as `who` with the stores, on a fresh run.
    AuthProvider &signIn(const UserInfo &who, const QList<StoreInfo> &stores,
                         const QString &token = validToken())
    {
        AuthProvider &session = restart();
        await(session.setAuth(token, who, stores));
        return session;
    }

    std::unique_ptr<ProgramRun> _run;
};

} // namespace corvanta::test
