#include "features/purchases/providers/vendor_names_provider.h"

#include "core/observability/error_reporter.h"

#include <QPointer>

namespace corvanta {

VendorNamesProvider::VendorNamesProvider(ApiClient &client, QObject *parent)
    : QObject(parent)
    , _api(client)
{}

QCoro::Task<> VendorNamesProvider::load()
{
    QPointer self(this);
    try {
        QStringList names = co_await _api.getVendorNames();
        if (self)
            _names = std::move(names);
    } catch (...) {
        // Suggestions only: the edit dialog works with the older list, or none.
        ErrorReporter::report(std::current_exception(), QStringLiteral("purchases: vendors"));
    }
}

} // namespace corvanta
