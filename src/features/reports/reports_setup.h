#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the reports at "/reports" (query keys "period", "customFrom", "customTo", and
// "dayClose" = "open" to open the day close) and the sales per product at
// "/reports/product-sales" ("from", "to" and the reports period to return to).
void setupReports(Router &router, AppContext &app);

} // namespace corvanta
