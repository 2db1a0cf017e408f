#pragma once

#include "features/pos/widgets/cart_line_row.h"
#include "features/pos/widgets/cart_panel.h"

#include <QObject>

#include <QCoroTask>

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

// The signed-in user's discount limit in percent for one cart view: the role's limit at once,
// then the user's own once the backend gives a readable one.
class DiscountLimit : public QObject
{
    Q_OBJECT

public:
    DiscountLimit(const AppContext &app, QObject *parent);

    int percent() const { return _percent; }

Q_SIGNALS:
    void changed(int percent);

private:
    QCoro::Task<> load();

    const AppContext &_app;
    int _percent;
};

} // namespace corvanta
