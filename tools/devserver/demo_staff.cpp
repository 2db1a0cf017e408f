/*
 * Builds the demo accounts from the owner's record and a fixed table of staff. Each staff record
 * starts as a copy of the owner's, has its personal fields replaced and is paired with the stores
 * that person may see.
 */
#include "demo_staff.h"

namespace corvanta::fake {

namespace {

struct StaffMember
{
    const char *id;
    const char *name;
    const char *email;
    const char *role;
    // Staff tied to one store see that store alone; empty: every store.
    const char *storeId;
};

constexpr StaffMember kStaff[] = {
    {"user-admin", "Demo Admin", "admin@demo.corvanta.test", "ADMIN", ""},
    {"user-cashier", "Demo Cashier", "cashier@demo.corvanta.test", "CASHIER", "store-main"},
    {"user-stock", "Demo Stock Manager", "stock@demo.corvanta.test", "STOCK_MANAGER", "store-main"},
};

QJsonArray storesOf(const QJsonArray &stores, const QString &storeId)
{
    // An id that matches no store gives an empty list, not the full one.
    if (storeId.isEmpty())
        return stores;
    QJsonArray own;
    for (const QJsonValue &store : stores) {
        if (store.toObject().value("id").toString() == storeId)
            own.append(store);
    }
    return own;
}

} // namespace

QList<DemoAccount> demoAccounts(const QJsonObject &owner, const QJsonArray &stores)
{
    QList<DemoAccount> accounts{{owner, stores}};
    for (const StaffMember &member : kStaff) {
        // Whatever the owner's record holds beyond the fields replaced below, such as the
        // organisation's details, carries over to the member.
        QJsonObject user = owner;
        const QString storeId = QString::fromLatin1(member.storeId);
        user.insert("id", member.id);
        user.insert("name", member.name);
        user.insert("email", member.email);
        user.insert("role", member.role);
        user.insert("roles", QJsonArray{member.role});
        user.insert("assignedStoreId", storeId.isEmpty() ? QJsonValue() : QJsonValue(storeId));
        accounts.append({user, storesOf(stores, storeId)});
    }
    return accounts;
}

} // namespace corvanta::fake
