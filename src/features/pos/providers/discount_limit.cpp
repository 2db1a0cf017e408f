/*
 * Gives the cart a usable discount limit from construction on, taken from the user's role, and
 * replaces it when the backend's answer arrives.
 */
#include "features/pos/providers/discount_limit.h"

#include "core/app_context.h"
#include "core/providers/auth_provider.h"
#include "core/services/user_settings_api_service.h"
#include "features/pos/utils/cart_entry.h"

#include <QPointer>

namespace corvanta {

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
    const UserSettingsApiService api(*_app.api);
    std::optional<int> loaded;
    try {
        const DiscountLimitSetting answer = co_await api.getDiscountLimit();
        loaded = answer.myLimitPercent;
    } catch (...) {
        // The limit only warns: without an answer the role's stands, and nobody is told.
    }
    // Covers an object destroyed during the await and a request that brought no value. In both
    // cases changed() stays silent.
    if (!self || !loaded)
        co_return;
    _percent = *loaded;
    Q_EMIT changed(_percent);
}

} // namespace corvanta
