#pragma once

namespace corvanta {

class Router;
struct AppContext;
struct PurchasePrefill;
struct RouteMatch;

// What "/purchases/new" hands its form: the barcode, product and supplier as given, and the
// product list split at commas without blanks or empty pieces.
PurchasePrefill purchasePrefillOf(const RouteMatch &match);

// Registers the pages of stock purchases and of the supplier book.
void setupPurchases(Router &router, AppContext &app);

} // namespace corvanta
