/*
 * Both answers come from the signed-in user held by the auth provider; with nobody signed in,
 * management is refused and the zone is worked out from two empty values.
 */
#include "features/expenses/utils/expense_access.h"

#include "core/app_context.h"
#include "core/providers/auth_provider.h"
#include "core/shop/time_zones.h"

namespace corvanta {

bool mayManageExpenses(const AppContext &app)
{
    const std::optional<UserInfo> &user = app.auth->user();
    return user && user->hasAnyRole({Role::owner, Role::admin});
}

QString expenseTimeZone(const AppContext &app)
{
    const std::optional<UserInfo> &user = app.auth->user();
    return shopTimeZone(user ? user->organizationTimezone : std::nullopt,
                        user ? user->country : std::nullopt);
}

} // namespace corvanta
