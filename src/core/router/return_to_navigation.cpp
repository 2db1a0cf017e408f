/*
 * Stateless helpers around the router: the return target is read from the text of the shown
 * location and written into the next one, so nothing is stored here.
 */
#include "core/router/return_to_navigation.h"

#include "core/router/back_targets.h"
#include "core/router/router.h"

namespace corvanta {

RouteLocation ReturnToNavigation::currentLocation(const Router &router)
{
    return router.currentLocation();
}

void ReturnToNavigation::goWithReturn(Router &router, QStringView target)
{
    router.go(withReturnTo(target, router.currentLocation().toString()));
}

QString ReturnToNavigation::backTargetOr(const Router &router, const QString &fallback)
{
    return returnToOf(router.currentLocation().toString()).value_or(fallback);
}

void ReturnToNavigation::goBackOr(Router &router, const QString &fallback, Router::Leave leave)
{
    // With `ask`, the router's leave guard can still hold this navigation up.
    router.go(backTargetOr(router, fallback), leave);
}

} // namespace corvanta
