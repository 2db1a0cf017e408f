#pragma once

#include "core/providers/load_status.h"
#include "domain/supplier.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class Translator;

// The store's supplier book: every supplier as the backend sent them, the part a search lets
// through, and the figures of the whole book. Only the newest load is applied; a failed reload
// keeps the suppliers already listed and shows no error.
class SupplierBookProvider : public QObject
{
    Q_OBJECT

public:
    SupplierBookProvider(ApiClient &client, const Translator &translator,
                         QObject *parent = nullptr);

    const QList<Supplier> &suppliers() const { return _suppliers; }
    // In book order: those whose name or phone (as stored) holds the trimmed search, any case.
    QList<Supplier> visible() const;
    const QString &search() const { return _search; }
    bool loading() const { return _status.loading(); }
    const std::optional<QString> &error() const { return _status.error(); }

    int supplierCount() const { return int(_suppliers.size()); }
    // Rounded to cents: 0.1 and 0.2 owed make 0.3.
    double totalOwed() const;
    int suppliersWithDue() const;

    void setSearch(const QString &search);
    QCoro::Task<> load();
    // Shows the loader again and loads once more.
    QCoro::Task<> retry();
    // Another store: its book replaces this one, and no answer for the old store is applied.
    QCoro::Task<> resetForStoreSwitch();

Q_SIGNALS:
    void changed();
    // A load was applied: the screen clears its active row.
    void reloaded();

private:
    QCoro::Task<> loadFor(LoadStatus::Ticket ticket);

    PurchasesApiService _api;
    const Translator &_translator;
    QList<Supplier> _suppliers;
    QString _search;
    // The loader stands until the first answer; a reload runs quietly under the listed rows.
    LoadStatus _status{LoadStatus::Start::loading};
};

} // namespace corvanta
