#pragma once

#include "features/pos/providers/discount_limit.h"
#include "features/pos/widgets/cart_line_row.h"
#include "features/pos/widgets/cart_panel.h"

namespace corvanta {

class CartProvider;
struct AppContext;

// The one way a line view raises or sets a quantity: above the line cap it says so in a toast
// over `host` and keeps the line as it is.
void setCartLineQuantity(QWidget *host, const AppContext &app, CartProvider &cart,
                         const QString &lineId, double quantity);

// What every kind of cart line asks of the cart, with the host's stock fix and numpad.
CartLineActions cartLineActions(QWidget *host, const AppContext &app, CartProvider &cart,
                                const CartPanel::Actions &actions);

} // namespace corvanta
