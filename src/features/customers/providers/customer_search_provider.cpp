/*
 * Runs the picker's search and keeps the last good results until a newer search succeeds. Every
 * call takes a ticket, so with "a" and then "ab" under way, the answer for "a" is dropped even if
 * it arrives last.
 */
#include "features/customers/providers/customer_search_provider.h"

#include "core/observability/error_reporter.h"

#include <QPointer>

#include <algorithm>

namespace corvanta {

CustomerSearchProvider::CustomerSearchProvider(ApiClient &client, QObject *parent)
    : QObject(parent)
    , _api(client)
{}

QCoro::Task<> CustomerSearchProvider::search(QString text)
{
    QPointer self(this);
    const LoadStatus::Ticket ticket = _status.begin();
    Q_EMIT changed();
    const CustomersApiService api = _api;
    try {
        QList<Customer> found = co_await api.getCustomers(text);
        if (!self || !_status.isLatest(ticket))
            co_return;
        // Stable, so customers with equal dues keep the server's order: dues of 0, 500, 0 put the
        // 500 first and leave the two zeros as they were.
        std::stable_sort(found.begin(), found.end(), [](const Customer &a, const Customer &b) {
            return a.totalDue > b.totalDue;
        });
        _results = found;
        _status.succeed();
    } catch (...) {
        // Reported before the ticket check, so failures of outdated searches are reported as well.
        ErrorReporter::report(std::current_exception(), QStringLiteral("customers: picker"));
        if (!self || !_status.isLatest(ticket))
            co_return;
        _status.fail(std::nullopt);
    }
    Q_EMIT changed();
}

} // namespace corvanta
