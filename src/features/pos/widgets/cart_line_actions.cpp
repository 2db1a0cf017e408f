/*
 * Turns what a cart line asks for into calls on the cart. Raised and typed quantities pass the cap
 * check first, while stepping down and removing go straight to the cart.
 */
#include "features/pos/widgets/cart_line_actions.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/widgets/app_toast.h"
#include "features/pos/providers/cart_provider.h"

namespace corvanta {

void setCartLineQuantity(QWidget *host, const AppContext &app, CartProvider &cart,
                         const QString &lineId, double quantity)
{
    // The cap itself is still accepted; only a greater quantity is refused, and it is not cut down
    // to the cap.
    if (quantity > CartProvider::kMaxQuantity) {
        const QString max = formatNumber(CartProvider::kMaxQuantity, *app.format);
        const QString message = app.translator->trParams(QStringLiteral("pos.maxLineQuantity"),
                                                         {{QStringLiteral("max"), max}});
        AppToast::error(host, message, QStringLiteral("line-cap"));
        return;
    }
    cart.updateQuantity(lineId, quantity);
}

// The callbacks keep `host`, `app` and `cart` without owning them, so these must outlive the
// result.
CartLineActions cartLineActions(QWidget *host, const AppContext &app, CartProvider &cart,
                                const CartPanel::Actions &actions)
{
    // `stepDown` skips the check, so a line already above the cap can still be lowered step by
    // step.
    return CartLineActions{
        .setQuantity =
            [host, &app, &cart](const QString &lineId, double quantity) {
                setCartLineQuantity(host, app, cart, lineId, quantity);
            },
        .stepDown = [&cart](const QString &lineId,
                            double quantity) { cart.updateQuantity(lineId, quantity); },
        .remove = [&cart](const QString &lineId) { cart.removeItem(lineId); },
        .editLoose =
            [editLoose = actions.onEditLoose](const CartItem &line) {
                // Rows call this without a test, so a missing numpad is caught here. `fixStock` is
                // passed on as it is, since rows test it to decide whether to show their link.
                if (editLoose)
                    editLoose(line);
            },
        .fixStock = actions.onFixStock,
    };
}

} // namespace corvanta
