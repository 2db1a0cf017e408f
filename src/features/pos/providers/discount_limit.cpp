#include "features/pos/providers/discount_limit.h"

#include "core/app_context.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "features/pos/data/pos_api_service.h"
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
