#include "features/pos/widgets/cart_line_actions.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/shop/money_format.h"
#include "core/widgets/app_toast.h"
#include "features/pos/data/pos_api_service.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/utils/cart_entry.h"

#include <QPointer>

namespace corvanta {

void setCartLineQuantity(QWidget *host, const AppContext &app, CartProvider &cart,
                         const QString &lineId, double quantity)
{
    if (quantity > CartProvider::kMaxQuantity) {
        const QString max = formatNumber(CartProvider::kMaxQuantity, *app.format);
        const QString message = app.translator->trParams(QStringLiteral("pos.maxLineQuantity"),
                                                         {{QStringLiteral("max"), max}});
        AppToast::error(host, message, QStringLiteral("line-cap"));
        return;
    }
    cart.updateQuantity(lineId, quantity);
}

CartLineActions cartLineActions(QWidget *host, const AppContext &app, CartProvider &cart,
                                const CartPanel::Actions &actions)
{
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
                if (editLoose)
                    editLoose(line);
            },
        .fixStock = actions.onFixStock,
    };
}

DiscountLimit::DiscountLimit(const AppContext &app, QObject *parent)
    : QObject(parent)
    , _app(app)
    , _percent(roleDiscountLimit(app.auth->user()))
{
    load();
}

QCoro::Task<> DiscountLimit::load()
{
    QPointer self(this);
    const PosApiService api(*_app.api, *_app.clock);
    std::optional<int> loaded;
    try {
        const JsonObject answer = co_await api.getDiscountLimit();
        loaded = readDiscountLimit(answer);
    } catch (...) {
        // Without an answer the limit of the user's role stands; the till works on.
        ErrorReporter::report(std::current_exception(), QStringLiteral("DiscountLimit.load"));
    }
    if (!self || !loaded)
        co_return;
    _percent = *loaded;
    Q_EMIT changed(_percent);
}

} // namespace corvanta
