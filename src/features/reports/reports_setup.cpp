/*
 * Gives the router two factories, each of which turns a matched location's query values into
 * screen arguments and returns a new screen. Nothing is built while registering: the lambdas
 * capture nothing and take the app and router from the route context, so the AppContext parameter
 * stays unnamed.
 */
#include "features/reports/reports_setup.h"

#include "core/router/router.h"
#include "features/reports/screens/report_product_sales_screen.h"
#include "features/reports/screens/reports_screen.h"

namespace corvanta {

void setupReports(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/reports"), [](const RouteMatch &match, RouteContext &context) {
        const RouteLocation &location = match.location;
        // Absent keys are passed on as empty optionals, and the day close opens only for the exact
        // value "open".
        return new ReportsScreen(
            *context.app, context.router,
            {.period = location.queryValue(u"period"),
             .customFrom = location.queryValue(u"customFrom"),
             .customTo = location.queryValue(u"customTo"),
             .openDayClose = location.queryValue(u"dayClose") == QStringLiteral("open")});
    });
    router.setPage(QStringLiteral("/reports/product-sales"),
                   [](const RouteMatch &match, RouteContext &context) {
                       const RouteLocation &location = match.location;
                       // Only from and to stay optional; the other three serve the way back and
                       // fall back to empty strings.
                       return new ReportProductSalesScreen(
                           *context.app, context.router,
                           {.from = location.queryValue(u"from"),
                            .to = location.queryValue(u"to"),
                            .period = location.queryValue(u"period").value_or(QString()),
                            .customFrom = location.queryValue(u"customFrom").value_or(QString()),
                            .customTo = location.queryValue(u"customTo").value_or(QString())});
                   });
}

} // namespace corvanta
