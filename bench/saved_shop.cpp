/*
 * Prepares what the program needs to start already signed in with products on the device: a
 * session in the preferences file, a product cache in the database file and a token. Session and
 * products share kShopStore, so the saved active store is the one the cache was written for.
 * Tokens are returned and not saved, so a caller pairs a role's session with the token of the same
 * role.
 */
#include "saved_shop.h"

#include "core/db/app_database.h"
#include "core/platform/clock.h"
#include "core/platform/preferences.h"
#include "domain/store_info.h"
#include "domain/user_info.h"
#include "generated_catalog.h"

#include <QDateTime>

namespace corvanta::bench {

namespace {

QString validToken(const QString &role)
{
    JsonObject claims;
    // Counted in seconds, not milliseconds: a token made at 1,700,000,000 expires at
    // 1,700,086,400.
    claims.insert(QStringLiteral("exp"), qint64(QDateTime::currentSecsSinceEpoch() + 86400));
    claims.insert(QStringLiteral("role"), role);
    // Only the middle part varies, with the role and the time; a JWT carries it as base64url
    // without padding.
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") +
           QString::fromLatin1(toJsonBytes(claims).toBase64(QByteArray::Base64UrlEncoding |
                                                            QByteArray::OmitTrailingEquals)) +
           QStringLiteral(".c2lnbmF0dXJl");
}

void saveSession(const QString &preferencesPath, Role role)
{
    UserInfo user;
    user.id = QStringLiteral("u-1");
    user.name = QStringLiteral("Owner");
    user.email = QStringLiteral("owner@shop.test");
    user.role = role;
    user.setRoles({role});
    user.organizationId = QStringLiteral("org-1");
    StoreInfo store;
    store.id = kShopStore;
    store.name = QStringLiteral("Main store");
    Preferences preferences(preferencesPath);
    preferences.setString(QStringLiteral("auth_user"),
                          QString::fromUtf8(toJsonBytes(user.toJson())));
    preferences.setStringList(QStringLiteral("auth_stores"),
                              {QString::fromUtf8(toJsonBytes(store.toJson()))});
    preferences.setString(QStringLiteral("active_store_id"), kShopStore);
    // The same id as in auth_user, so the outbox and the session agree on their user.
    preferences.setString(QStringLiteral("outbox_owner_user_id"), user.id);
}

} // namespace

QString validOwnerToken()
{
    return validToken(QStringLiteral("OWNER"));
}

QString validCashierToken()
{
    return validToken(QStringLiteral("CASHIER"));
}

void saveOwnerSession(const QString &preferencesPath)
{
    saveSession(preferencesPath, Role::owner);
}

void saveCashierSession(const QString &preferencesPath)
{
    saveSession(preferencesPath, Role::cashier);
}

void saveCatalogue(const QString &databasePath, int count)
{
    const SystemClock clock;
    AppDatabase database(databasePath, clock);
    QList<JsonObject> products;
    products.reserve(count);
    for (Product product : generatedProducts(count)) {
        product.storeId = kShopStore;
        products.append(product.toJson());
    }
    // The save hands back a future: waiting on it finishes the write before the database is
    // destroyed and the caller copies the file.
    database
        .saveProductCache(kShopStore, products, QStringLiteral("prod-0"),
                          QStringLiteral("2025-01-01T00:00:00.000Z"))
        .waitForFinished();
}

} // namespace corvanta::bench
