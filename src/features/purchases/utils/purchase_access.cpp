/*
 * Derives from the signed-in user what they may do with purchases and which time zone applies.
 */
#include "features/purchases/utils/purchase_access.h"

#include "core/app_context.h"
#include "core/providers/auth_provider.h"
#include "core/shop/time_zones.h"
#include "domain/role.h"

namespace corvanta {

namespace {

bool holdsAny(const AppContext &app, const QList<Role> &roles)
{
    const std::optional<UserInfo> &user = app.auth->user();
    // With nobody signed in the answer is false, so both permission checks refuse.
    return user && user->hasAnyRole(roles);
}

} // namespace

bool mayRecordPurchases(const AppContext &app)
{
    return holdsAny(app, {Role::owner, Role::admin, Role::stockManager});
}

bool mayDeletePurchases(const AppContext &app)
{
    return holdsAny(app, {Role::owner, Role::admin});
}

QString purchaseTimeZone(const AppContext &app)
{
    const std::optional<UserInfo> &user = app.auth->user();
    // Without a user both arguments are empty, and shopTimeZone settles the zone on its own.
    return shopTimeZone(user ? user->organizationTimezone : std::nullopt,
                        user ? user->organizationCountry : std::nullopt);
}

} // namespace corvanta
