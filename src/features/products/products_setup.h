#pragma once

namespace corvanta {

class Router;
struct AppContext;

// Registers the catalogue's pages: the product list at "/products" (query "status": "all",
// "low" or "out"), the new product at "/products/new" (queries "barcode", "clone" and
// "returnTo"), the product edit at "/products/:id/edit" and the shop's own barcodes at
// "/custom-barcodes".
void setupProducts(Router &router, AppContext &app);

} // namespace corvanta
