#include "features/purchases/providers/supplier_book_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/utils/money.h"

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
    QPointer self(this);
    const int generation = ++_generation;
    try {
        QList<Supplier> suppliers = co_await _api.getSuppliers();
        if (!self || generation != _generation)
            co_return;
        _suppliers = std::move(suppliers);
        _loading = false;
        _error.reset();
        Q_EMIT reloaded();
        Q_EMIT changed();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("suppliers: load"));
        if (!self || generation != _generation)
            co_return;
        _loading = false;
        if (_suppliers.isEmpty())
            _error = writeErrorMessage(_translator, failure,
                                       _translator.tr(QStringLiteral("common.error")));
        Q_EMIT changed();
    }
}

QCoro::Task<> SupplierBookProvider::retry()
{
    _loading = true;
    _error.reset();
    Q_EMIT changed();
    return load();
}

QCoro::Task<> SupplierBookProvider::resetForStoreSwitch()
{
    _suppliers.clear();
    _loading = true;
    _error.reset();
    Q_EMIT changed();
    return load();
}

} // namespace corvanta
