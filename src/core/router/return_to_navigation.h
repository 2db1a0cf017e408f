#pragma once

#include "core/router/route_location.h"
#include "core/router/router.h"

#include <QString>
#include <QStringView>

namespace corvanta {

// Navigation with return targets: a page opened with goWithReturn knows where it came from and
// goes back there with goBackOr.
struct ReturnToNavigation
{
    // The shown location, path and query.
    static RouteLocation currentLocation(const Router &router);
    // Goes (replacing the stack) to the target, carrying the shown location as its return target.
    static void goWithReturn(Router &router, QStringView target);
    // The return target of the shown location, or the fallback without one.
    static QString backTargetOr(const Router &router, const QString &fallback);
    // `leave` says whether the user already agreed to leave the shown page (a form saved or
    // given up).
    static void goBackOr(Router &router, const QString &fallback,
                         Router::Leave leave = Router::Leave::ask);
};

} // namespace corvanta
