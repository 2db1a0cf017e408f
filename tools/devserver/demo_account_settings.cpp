/*
 * Adds the routes for a signed-in user's profile and for the shop's rules, stores, staff and
 * invitations to the fake backend. Nearly all of them go through signedIn, which locks the shared
 * DemoAuthState, finds the account behind the request's token and hands both to the route's own
 * lambda. Organisation-wide data is copied into the accounts, so a change has to be spread with
 * setOrganisationValue or shareStores before the lock is released. The handlers share one state
 * object with the sign-in routes, and changes made here show up there at once.
 */
#include "demo_account_settings.h"

#include "demo_auth_state.h"
#include "demo_catalog_json.h"

#include "fake_backend/fake_backend.h"

#include <QDateTime>
#include <QHash>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <cstdio>
#include <functional>

namespace corvanta::fake {

namespace {

using Shared = std::shared_ptr<DemoAuthState>;
// Runs with the lock held and the signed-in account; a request without one is refused.
using AccountHandler =
    std::function<FakeResponse(DemoAuthState &, Account &, const RecordedRequest &)>;

// Wraps a handler so that it runs only for a request whose token belongs to an account. The lock
// is held until the handler returns, so handlers call the state's helpers directly and do not lock
// again.
FakeBackend::Handler signedIn(const Shared &state, AccountHandler handler)
{
    // The lambda keeps its own shared pointer, so the state lives as long as the route does.
    return [state, handler](const RecordedRequest &request) {
        QMutexLocker lock(&state->mutex);
        const std::optional<QString> email = state->signedInEmail(request);
        if (!email)
            return FakeResponse::error(401, "UNAUTHORIZED", "Please sign in");
        // The account is passed by reference into the map, so a handler's changes are kept without
        // writing it back; the reference must not outlive the lock.
        return handler(*state, state->accounts[*email], request);
    };
}

bool isManager(const Account &account)
{
    // A user without a roles array reads as an empty one and so is no manager.
    const QJsonArray roles = account.user.value("roles").toArray();
    return roles.contains(QJsonValue("OWNER")) || roles.contains(QJsonValue("ADMIN"));
}

FakeResponse json(const QJsonValue &value, int status = 200)
{
    // Taking a QJsonValue lets the routes answer with an object or a bare array through the same
    // helper.
    return FakeResponse::json(jsonBytesOf(value), status);
}

QJsonObject discountLimit(const DemoAuthState &state, const Account &account)
{
    // With a cashier limit of 15, a cashier gets 15 for both values, while an owner or admin gets
    // 15 and 100.
    const int mine = isManager(account) ? 100 : state.cashierDiscountPercent;
    return {{"cashierDiscountPercent", state.cashierDiscountPercent}, {"myLimitPercent", mine}};
}

QString autoZone(const QString &country)
{
    static const QHash<QString, QString> zones{
        {QStringLiteral("BD"), QStringLiteral("Asia/Dhaka")},
        {QStringLiteral("IN"), QStringLiteral("Asia/Kolkata")},
        {QStringLiteral("NP"), QStringLiteral("Asia/Kathmandu")}};
    // A country outside the table, or an empty one, falls back to UTC.
    return zones.value(country, QStringLiteral("UTC"));
}

// Builds the answer for both reading and setting the time zone. With no choice made, chosen is
// null: "timezone" is then null and "organizationTimezone" an empty string, while "autoTimezone"
// still tells the zone for the country.
QJsonObject shopTimezone(const Account &account, const QJsonValue &chosen)
{
    const QString country = account.user.value("organizationCountry").toString();
    return {{"country", country},
            {"autoTimezone", autoZone(country)},
            {"timezone", chosen},
            {"organizationTimezone", chosen.isString() ? chosen.toString() : QString()}};
}

// Applies a partial update to a copy of the tax settings: a key that the body lacks leaves its
// setting alone. A body of {"taxRateDefault": 5} changes defaultRate to 5 and nothing else; note
// that the request and the stored object use different names for some settings.
QJsonObject changedTax(QJsonObject tax, const QJsonObject &body)
{
    if (body.contains("taxEnabled"))
        tax.insert("enabled", body.value("taxEnabled").toBool());
    if (body.contains("taxId"))
        tax.insert("taxId", body.value("taxId"));
    if (body.contains("taxRateDefault"))
        tax.insert("defaultRate", body.value("taxRateDefault").toDouble());
    if (body.contains("pricesIncludeTax"))
        tax.insert("pricesIncludeTax", body.value("pricesIncludeTax").toBool());
    return tax;
}

// Gives the position of the first record with this id, or -1 when there is none; callers must test
// for that before they use the index.
qsizetype indexById(const QJsonArray &records, const QString &id)
{
    for (qsizetype i = 0; i < records.size(); ++i)
        if (records.at(i).toObject().value("id").toString() == id)
            return i;
    return -1;
}

void installOwnAccount(FakeBackend &backend, const Shared &state)
{
    backend.on(
        "PATCH", "/users/me",
        signedIn(state, [](DemoAuthState &, Account &account, const RecordedRequest &request) {
            const QJsonObject body = bodyObjectOf(request);
            account.user.insert("name", body.value("name").toString());
            // The password changes only when the key is present, so a profile edit that leaves it
            // out keeps the current one.
            if (body.contains("password"))
                account.setPassword(body.value("password").toString());
            return json(account.user);
        }));
    backend.on(
        "POST", "/users/me/request-email-change",
        signedIn(state, [](DemoAuthState &all, Account &account, const RecordedRequest &request) {
            const QJsonObject body = bodyObjectOf(request);
            // The current password is asked for again, although the request already carries a
            // valid session.
            if (!account.hasPassword(body.value("currentPassword").toString()))
                return FakeResponse::error(400, "INVALID_PASSWORD", "The password is not correct");
            const QString email = body.value("newEmail").toString();
            const QString code =
                QString::number(QRandomGenerator::system()->bounded(100000, 1000000));
            // The code is filed under the new address, not the account's present one; asking again
            // for the same address replaces the earlier code.
            all.emailCodes.insert(email, code);
            std::printf("E-mail change code for %s: %s\n", qPrintable(email), qPrintable(code));
            // Flushed at once, because the printed line is how the code gets to whoever runs the
            // server, and output to a pipe would otherwise sit in a buffer.
            std::fflush(stdout);
            return json(QJsonObject{{"ok", true}});
        }));
    backend.on(
        "POST", "/users/me/verify-email-change",
        signedIn(state, [](DemoAuthState &all, Account &account, const RecordedRequest &request) {
            const QJsonObject body = bodyObjectOf(request);
            const QString email = body.value("newEmail").toString();
            if (all.emailCodes.value(email) != body.value("code").toString())
                return FakeResponse::error(400, "INVALID_OTP", "The code is wrong or has expired");
            all.emailCodes.remove(email);
            account.user.insert("email", email);
            return json(QJsonObject{{"ok", true}});
        }));
    backend.on("POST", "/users/me/revoke-sessions",
               signedIn(state, [](DemoAuthState &all, Account &account, const RecordedRequest &) {
                   const QString email = account.user.value("email").toString().toLower();
                   // Ending the sessions comes before the new token is stored: endSessionsOf drops
                   // each token that belongs to the address, and would take the new one too. The
                   // caller's old token stops working, so the client has to go on with the token
                   // in the answer.
                   all.endSessionsOf(email);
                   const QString token = demoTokenFor(account.user);
                   all.tokens.insert(token, email);
                   return json(QJsonObject{{"token", token}});
               }));
}

void installShopRules(FakeBackend &backend, const Shared &state)
{
    backend.on("GET", "/users/me/discount-limit",
               signedIn(state, [](DemoAuthState &all, Account &account, const RecordedRequest &) {
                   return json(discountLimit(all, account));
               }));
    backend.on(
        "PUT", "/users/me/discount-limit",
        signedIn(state, [](DemoAuthState &all, Account &account, const RecordedRequest &request) {
            // A missing or non-numeric value becomes -1 and is refused by the range check, instead
            // of passing as a limit of 0. Both ends, 0 and 100, are allowed.
            const int percent = bodyObjectOf(request).value("cashierDiscountPercent").toInt(-1);
            if (percent < 0 || percent > 100)
                return FakeResponse::error(400, "INVALID_PERCENT", "Use 0 to 100");
            all.cashierDiscountPercent = percent;
            return json(discountLimit(all, account));
        }));
    backend.on("GET", "/users/me/shop-timezone",
               signedIn(state, [](DemoAuthState &, Account &account, const RecordedRequest &) {
                   const QString zone = account.user.value("organizationTimezone").toString();
                   // An empty stored zone is turned into null, which is how shopTimezone is told
                   // that nothing was chosen.
                   return json(
                       shopTimezone(account, zone.isEmpty() ? QJsonValue() : QJsonValue(zone)));
               }));
    backend.on(
        "PUT", "/users/me/shop-timezone",
        signedIn(state, [](DemoAuthState &all, Account &account, const RecordedRequest &request) {
            const QJsonValue zone = bodyObjectOf(request).value("timezone");
            // Anything but a string, such as null, clears the choice. The null is written to the
            // accounts, and the GET route reads it back as an empty string and so as no choice.
            all.setOrganisationValue("organizationTimezone", zone.isString() ? zone : QJsonValue());
            return json(shopTimezone(account, zone.isString() ? zone : QJsonValue()));
        }));
    backend.on("GET", "/users/me/tax",
               signedIn(state, [](DemoAuthState &, Account &account, const RecordedRequest &) {
                   return json(account.user.value("organizationTax").toObject());
               }));
    backend.on(
        "PUT", "/users/me/tax",
        signedIn(state, [](DemoAuthState &all, Account &account, const RecordedRequest &request) {
            // The caller's copy is the starting point, and the merged result then goes to all
            // accounts, so that they keep the same settings.
            const QJsonObject tax =
                changedTax(account.user.value("organizationTax").toObject(), bodyObjectOf(request));
            all.setOrganisationValue("organizationTax", tax);
            return json(tax);
        }));
}

void installStores(FakeBackend &backend, const Shared &state)
{
    // Without a session the organisation's stores, as the demo shop has always answered.
    backend.on("GET", "/stores", [state](const RecordedRequest &request) {
        QMutexLocker lock(&state->mutex);
        const std::optional<QString> email = state->signedInEmail(request);
        // A signed-in user gets the list already narrowed by shareStores; the shared list is the
        // answer for a request without a session.
        return json(email ? state->accounts[*email].stores : state->stores);
    });
    backend.on("POST", "/stores",
               signedIn(state, [](DemoAuthState &all, Account &, const RecordedRequest &request) {
                   QJsonObject store = bodyObjectOf(request);
                   // These values are inserted after the body was read, so they replace any that
                   // the client sent under the same keys. The counter is shared with invitations
                   // and registrations, so a number is not used twice: after store-7 the next
                   // invitation is invite-8.
                   store.insert("id", QStringLiteral("store-%1").arg(all.nextId++));
                   store.insert("isActive", true);
                   store.insert("quickSaleEnabled", true);
                   store.insert("createdAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
                   all.stores.append(store);
                   // Accounts hold their own copies of the stores, so without this step the new
                   // store would be missing from their lists.
                   all.shareStores();
                   return json(store, 201);
               }));
    backend.on("PUT", "/stores/:id",
               signedIn(state, [](DemoAuthState &all, Account &, const RecordedRequest &request) {
                   const qsizetype at = indexById(all.stores, request.pathParams.value("id"));
                   if (at < 0)
                       return FakeResponse::error(404, "STORE_NOT_FOUND", "No such store.");
                   // This is a copy, since QJsonArray hands out values; the changes count only
                   // once replace puts it back.
                   QJsonObject store = all.stores.at(at).toObject();
                   const QJsonObject body = bodyObjectOf(request);
                   // Merges key by key: fields that the body leaves out keep their old values.
                   for (auto it = body.begin(); it != body.end(); ++it)
                       store.insert(it.key(), it.value());
                   all.stores.replace(at, store);
                   all.shareStores();
                   return json(store);
               }));
}

// Picks the fields that the staff list shows, so the rest of the user object stays out of the
// answer. Fields that the user lacks are left out of the record.
QJsonObject staffRecord(const Account &account)
{
    const QJsonObject &user = account.user;
    return {{"id", user.value("id")},
            {"name", user.value("name")},
            {"email", user.value("email")},
            {"roles", user.value("roles")},
            {"assignedStoreId", user.value("assignedStoreId")},
            {"isActive", true}};
}

void installStaff(FakeBackend &backend, const Shared &state)
{
    backend.on("GET", "/users",
               signedIn(state, [](DemoAuthState &all, Account &, const RecordedRequest &) {
                   QJsonArray users;
                   // Accounts still waiting for their registration code are left out. The list is
                   // wrapped in "data", unlike the invitations, which come as a bare array.
                   for (const Account &account : std::as_const(all.accounts))
                       if (account.verified)
                           users.append(staffRecord(account));
                   return json(QJsonObject{{"data", users}});
               }));
    backend.on("DELETE", "/users/:id",
               signedIn(state, [](DemoAuthState &all, Account &, const RecordedRequest &request) {
                   const QString id = request.pathParams.value("id");
                   // The accounts are keyed by e-mail address and the route names a user id, so
                   // the entry has to be searched for.
                   for (auto it = all.accounts.begin(); it != all.accounts.end(); ++it) {
                       if (it->user.value("id").toString() != id)
                           continue;
                       // Checked before anything is erased, so a refused request leaves the
                       // accounts as they were.
                       if (it->user.value("roles").toArray().contains(QJsonValue("OWNER")))
                           return FakeResponse::error(403, "OWNER_PROTECTED",
                                                      "The owner cannot be removed.");
                       // Erasing makes the iterator invalid, so the handler returns right away and
                       // does not go on with the loop.
                       all.accounts.erase(it);
                       return json(QJsonObject{{"ok", true}});
                   }
                   return FakeResponse::error(404, "USER_NOT_FOUND", "No such user.");
               }));
    backend.on("GET", "/invitations",
               signedIn(state, [](DemoAuthState &all, Account &, const RecordedRequest &) {
                   QJsonArray invitations;
                   for (const QJsonObject &invitation : std::as_const(all.invitations))
                       invitations.append(invitation);
                   return json(invitations);
               }));
    backend.on(
        "POST", "/invitations",
        signedIn(state, [](DemoAuthState &all, Account &, const RecordedRequest &request) {
            const QJsonObject body = bodyObjectOf(request);
            const QString storeId = body.value("assignedStoreId").toString();
            const qsizetype store = indexById(all.stores, storeId);
            // The store's name is looked up now and stored with the invitation, so a later
            // renaming does not reach it. An unknown store id gives a null name, not an error. The
            // invitation runs for seven days: one made on 1 March shows 8 March.
            const QJsonObject invitation{
                {"id", QStringLiteral("invite-%1").arg(all.nextId++)},
                {"email", body.value("email")},
                {"roles", body.value("roles")},
                {"storeName",
                 store < 0 ? QJsonValue() : all.stores.at(store).toObject().value("name")},
                {"expiresAt", QDateTime::currentDateTimeUtc().addDays(7).toString(Qt::ISODate)}};
            all.invitations.append(invitation);
            return json(invitation, 201);
        }));
    backend.on("POST", "/invitations/:id/resend",
               signedIn(state, [](DemoAuthState &, Account &, const RecordedRequest &) {
                   // Changes nothing and sends nothing; the id is not looked up.
                   return json(QJsonObject{{"ok", true}});
               }));
    backend.on("POST", "/invitations/:id/revoke",
               signedIn(state, [](DemoAuthState &all, Account &, const RecordedRequest &request) {
                   const QString id = request.pathParams.value("id");
                   // An id that matches no invitation removes nothing and still gets the ok
                   // answer, so revoking twice does no harm.
                   all.invitations.removeIf([&id](const QJsonObject &invitation) {
                       return invitation.value("id") == id;
                   });
                   return json(QJsonObject{{"ok", true}});
               }));
}

} // namespace

// Writes one value into the user object of each account, because organisation settings are kept
// there and not in a place of their own. It takes no lock: the caller must hold the mutex.
void DemoAuthState::setOrganisationValue(const QString &key, const QJsonValue &value)
{
    for (Account &account : accounts)
        account.user.insert(key, value);
}

// Rebuilds each account's store list from the shared one and must run after a change to that list,
// with the mutex held. An account without an assigned store sees all of them; with store-1 and
// store-2 in the list, one assigned to store-2 sees just that one. The old list is replaced, so
// changes made only to an account's copy are lost.
void DemoAuthState::shareStores()
{
    for (Account &account : accounts) {
        const QString own = account.user.value("assignedStoreId").toString();
        QJsonArray visible;
        for (const QJsonValue &store : std::as_const(stores))
            if (own.isEmpty() || store.toObject().value("id").toString() == own)
                visible.append(store);
        account.stores = visible;
    }
}

// Must be given the same state that the sign-in routes use, or the tokens they issue would not be
// found here.
void installDemoAccountSettings(FakeBackend &backend, std::shared_ptr<DemoAuthState> state)
{
    installOwnAccount(backend, state);
    installShopRules(backend, state);
    installStores(backend, state);
    installStaff(backend, state);
}

} // namespace corvanta::fake
