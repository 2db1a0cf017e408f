#pragma once

#include "core/providers/load_status.h"
#include "domain/product.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>

namespace corvanta {

class CachedProducts;
class CatalogWatch;

// What a product picker offers: the products of the offline catalogue that match a search, a
// limited number of them, read again whenever the catalogue changes. Only the newest search's
// answer is kept.
class CatalogPickProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLimit = 50;

    // Starts the first search, and a refresh of the catalogue, at once. `area` names the picker
    // in the error reports.
    CatalogPickProvider(CachedProducts &catalog, QString area, QObject *parent = nullptr);
    ~CatalogPickProvider() override;

    const QList<Product> &items() const { return _items; }
    // Whether a search ever came back, with products or failing; until then the picker can only
    // show that it loads.
    bool hasAnswered() const { return _status.hasAnswered(); }
    const QString &search() const { return _query; }
    // The search the products shown answer; behind `search` while a newer one runs.
    const QString &answeredSearch() const { return _answeredQuery; }
    void setSearch(const QString &text);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> load();
    QCoro::Task<> refreshThenLoad();

    CachedProducts &_catalog;
    QString _area;
    QString _query;
    QString _answeredQuery;
    QList<Product> _items;
    LoadStatus _status;
    std::unique_ptr<CatalogWatch> _watch;
};

} // namespace corvanta
