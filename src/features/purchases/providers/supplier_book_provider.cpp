/*
 * Keeps the whole supplier list in memory and answers searches and sums from it, so typing in the
 * search asks the backend nothing. load() and retry() each take a ticket and hand it to loadFor(),
 * which drops the answer when a newer ticket exists or the object is gone. Listeners of changed()
 * read the getters again.
 */
#include "features/purchases/providers/supplier_book_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/shop/money.h"

#include <QPointer>

namespace corvanta {

SupplierBookProvider::SupplierBookProvider(ApiClient &client, const Translator &translator,
                                           QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
{}

QList<Supplier> SupplierBookProvider::visible() const
{
    // Trimmed and lowered once: " Ab " looks for "ab". A missing phone counts as empty text and
    // matches no needle.
    const QString needle = _search.trimmed().toLower();
    if (needle.isEmpty())
        return _suppliers;
    QList<Supplier> found;
    for (const Supplier &supplier : _suppliers) {
        if (supplier.name.toLower().contains(needle) ||
            supplier.phone.value_or(QString()).toLower().contains(needle))
            found.append(supplier);
    }
    return found;
}

double SupplierBookProvider::totalOwed() const
{
    double total = 0.0;
    for (const Supplier &supplier : _suppliers)
        total += supplier.outstanding;
    return toMoney(total);
}

int SupplierBookProvider::suppliersWithDue() const
{
    // Strictly above zero: 50, 0 and -20 outstanding would count as one supplier, though
    // totalOwed() sums them to 30.
    return int(std::count_if(_suppliers.begin(), _suppliers.end(),
                             [](const Supplier &supplier) { return supplier.outstanding > 0; }));
}

void SupplierBookProvider::setSearch(const QString &search)
{
    _search = search;
    Q_EMIT changed();
}

QCoro::Task<> SupplierBookProvider::load()
{
    return loadFor(_status.begin(true));
}

QCoro::Task<> SupplierBookProvider::loadFor(LoadStatus::Ticket ticket)
{
    QPointer self(this);
    try {
        QList<Supplier> suppliers = co_await _api.getSuppliers();
        if (!self || !_status.isLatest(ticket))
            co_return;
        _suppliers = std::move(suppliers);
        _status.succeed();
        Q_EMIT reloaded();
        Q_EMIT changed();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // Reported before the check below, so the failure of an outdated load is recorded too.
        ErrorReporter::report(failure, QStringLiteral("suppliers: load"));
        if (!self || !_status.isLatest(ticket))
            co_return;
        if (_suppliers.isEmpty())
            _status.fail(writeErrorMessage(_translator, failure,
                                           _translator.tr(QStringLiteral("common.error"))));
        else
            _status.fail(std::nullopt);
        Q_EMIT changed();
    }
}

QCoro::Task<> SupplierBookProvider::retry()
{
    _status.forgetLoaded();
    const LoadStatus::Ticket ticket = _status.begin();
    Q_EMIT changed();
    return loadFor(ticket);
}

QCoro::Task<> SupplierBookProvider::resetForStoreSwitch()
{
    // Cleared first, so a failed load finds the list empty and sets an error text instead of
    // staying silent.
    _suppliers.clear();
    return retry();
}

} // namespace corvanta
