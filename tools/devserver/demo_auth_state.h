#pragma once

#include "fake_backend/fake_http.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QString>

#include <optional>

namespace corvanta::fake {

struct DemoAccount;

struct Account
{
    QString password;
    QJsonObject user;
    QJsonArray stores;
    bool verified = true;
    // The password's salted digest, for an account that came back from the saved shop (which
    // keeps no password itself); setting a password replaces it.
    QByteArray passwordDigest{};

    bool hasPassword(const QString &given) const;
    void setPassword(const QString &given);
    // The salted digest that the saved shop keeps of the password.
    QByteArray savedPassword() const;
};

// A pending staff invitation of the demo shop.
struct DemoInvitation
{
    QJsonObject record;
};

// What the demo accounts and the organisation's rules hold while the server runs.
struct DemoAuthState
{
    QMutex mutex;
    // By lower-case e-mail, in its order: the staff list answers in an order that holds between
    // runs.
    QMap<QString, Account> accounts;
    QHash<QString, QString> signupCodes; // e-mail -> code
    QHash<QString, QString> resetCodes;  // e-mail -> code
    QHash<QString, QString> emailCodes;  // e-mail -> code for an address change
    QHash<QString, QString> tokens;      // token -> e-mail
    // Sessions of an earlier run, by the digest of their token: the saved shop keeps no token.
    QHash<QByteArray, QString> savedSessions;
    int nextId = 1;

    // The organisation's stores and rules, shared by every account.
    QJsonArray stores;
    int cashierDiscountPercent = 10;
    QList<QJsonObject> invitations;

    FakeResponse session(const QString &email);
    std::optional<QString> signedInEmail(const RecordedRequest &request) const;
    // Ends every session of the account, of this run and of earlier ones.
    void endSessionsOf(const QString &email);
    // Sets one key of every account's user: the organisation's settings are the same for all.
    void setOrganisationValue(const QString &key, const QJsonValue &value);
    // Gives every account the stores it may open.
    void shareStores();
};

QByteArray compactJson(const QJsonObject &object);
QString demoTokenFor(const QJsonObject &user);

} // namespace corvanta::fake
