/*
 * Turns edits of the search text into product and customer lookups and signals when the hits or
 * the active row change. Products are requested at once; customers go through a debouncer and need
 * access to "/customers". Nothing awaits either lookup, so setQuery() can return, and a newer
 * query can start, before an answer is in.
 */
#include "core/layout/command_palette_provider.h"

#include "core/network/api_client.h"
#include "core/observability/error_reporter.h"
#include "core/platform/debouncer.h"
#include "core/router/route_access.h"

#include <QPointer>

namespace corvanta {

CommandPaletteProvider::CommandPaletteProvider(Sources sources, QStringList roles, QObject *parent)
    : QObject(parent)
    , _sources(std::move(sources))
    , _roles(std::move(roles))
{}

// Defined here because the header only forward-declares Debouncer, and unique_ptr needs the
// complete type to delete it.
CommandPaletteProvider::~CommandPaletteProvider() = default;

void CommandPaletteProvider::setQuery(const QString &text)
{
    _query = text.trimmed();
    _activeIndex = 0;
    // Counted after trimming: " a " has size 1, so it clears the hits and looks nothing up.
    if (_query.size() >= 2) {
        loadProducts(_query);
        if (canAccessRoute(u"/customers", _roles)) {
            if (!_debounce)
                _debounce = std::make_unique<Debouncer>(kCustomerDelay);
            const QString query = _query;
            _debounce->run([this, query] { loadCustomers(query); });
        }
    } else {
        _products.clear();
        _customers.clear();
    }
    Q_EMIT changed();
}

// The text is taken by value so that it survives the suspension and can be compared with a _query
// that has moved on.
QCoro::Task<> CommandPaletteProvider::loadProducts(QString text)
{
    QPointer<CommandPaletteProvider> self(this);
    try {
        QList<Product> found = co_await _sources.searchProducts(text);
        // The guard is tested first, as _query is gone if the provider was destroyed during the
        // wait. An answer for "ab" is dropped once the query is "abc".
        if (!self || _query != text)
            co_return;
        _products = std::move(found);
        Q_EMIT changed();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("palette products"));
    }
}

QCoro::Task<> CommandPaletteProvider::loadCustomers(QString text)
{
    if (text == _lastCustomerQuery)
        co_return;
    _lastCustomerQuery = text;
    QPointer<CommandPaletteProvider> self(this);
    try {
        QList<Customer> found = co_await _sources.searchCustomers(text);
        if (!self || _query != text)
            co_return;
        _customers = std::move(found);
        Q_EMIT changed();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("palette customers"));
    }
}

void CommandPaletteProvider::moveActive(int by, int rowCount)
{
    if (rowCount <= 0)
        return;
    // With 5 rows, going down from index 4 stays at 4, and setActive() then emits nothing.
    setActive(std::clamp(_activeIndex + by, 0, rowCount - 1));
}

void CommandPaletteProvider::setActive(int index)
{
    if (index == _activeIndex)
        return;
    _activeIndex = index;
    Q_EMIT activeChanged();
}

QCoro::Task<QList<Customer>> fetchPaletteCustomers(ApiClient *api, QString text)
{
    ApiRequestOptions options;
    options.query = {{QStringLiteral("search"), text},
                     {QStringLiteral("limit"), QStringLiteral("6")}};
    const QString path = QStringLiteral("/customers");
    const ApiResponse response = co_await api->get(path, std::move(options));
    QList<Customer> customers;
    const JsonArray array = response.data.toArray();
    for (const JsonValue &entry : array)
        customers.append(Customer::fromJson(entry.toMap()));
    co_return customers;
}

} // namespace corvanta
