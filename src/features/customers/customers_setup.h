#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the customer book at "/customers" and one customer's page at "/customers/:id", and
// sets the payment sheet that other areas open.
void setupCustomers(Router &router, AppContext &app);

} // namespace corvanta
