/*
 * Maps the addresses of stock purchases and suppliers to functions that build their screens, and
 * turns the query of the new purchase address into a prefill for its form. No screen is built at
 * setup: each is made when its function is called, with the app and the router taken from the
 * RouteContext. An id in the address goes to its screen just as the match gives it.
 */
#include "features/purchases/purchases_setup.h"

#include "core/router/router.h"
#include "features/purchases/screens/purchase_detail_screen.h"
#include "features/purchases/screens/purchase_new_screen.h"
#include "features/purchases/screens/purchase_payment_screen.h"
#include "features/purchases/screens/purchases_screen.h"
#include "features/purchases/screens/supplier_detail_screen.h"
#include "features/purchases/screens/suppliers_screen.h"

namespace corvanta {

PurchasePrefill purchasePrefillOf(const RouteMatch &match)
{
    PurchasePrefill prefill;
    prefill.addBarcode = match.location.queryValue(u"addBarcode");
    prefill.productId = match.location.queryValue(u"productId");
    prefill.supplier = match.location.queryValue(u"supplier");
    // "a1, ,b2," splits into a1, a blank, b2 and an empty piece; a1 and b2 remain, in that order.
    // Repeated ids are kept.
    for (const QString &piece : match.query(u"productIds").split(u',')) {
        if (!piece.trimmed().isEmpty())
            prefill.productIds.append(piece.trimmed());
    }
    return prefill;
}

void setupPurchases(Router &router, AppContext &)
{
    // The new screen gets no parent here, so whoever calls the function takes it over.
    router.setPage(QStringLiteral("/purchases"), [](const RouteMatch &, RouteContext &context) {
        return new PurchasesScreen(*context.app, context.router);
    });
    router.setPage(
        QStringLiteral("/purchases/new"), [](const RouteMatch &match, RouteContext &context) {
            return new PurchaseNewScreen(*context.app, context.router, purchasePrefillOf(match));
        });
    router.setPage(QStringLiteral("/purchases/:id"),
                   [](const RouteMatch &match, RouteContext &context) {
                       return new PurchaseDetailScreen(*context.app, context.router,
                                                       match.param(QStringLiteral("id")));
                   });
    router.setPage(QStringLiteral("/purchases/:id/pay"),
                   [](const RouteMatch &match, RouteContext &context) {
                       // The record payment button of the purchase page leads here, with the same
                       // id.
                       return new PurchasePaymentScreen(*context.app, context.router,
                                                        match.param(QStringLiteral("id")));
                   });
    router.setPage(QStringLiteral("/suppliers"), [](const RouteMatch &, RouteContext &context) {
        return new SuppliersScreen(*context.app, context.router);
    });
    router.setPage(QStringLiteral("/suppliers/:id"),
                   [](const RouteMatch &match, RouteContext &context) {
                       // The vendor link of the purchase page builds this address from the
                       // purchase's supplier id.
                       return new SupplierDetailScreen(*context.app, context.router,
                                                       match.param(QStringLiteral("id")));
                   });
}

} // namespace corvanta
