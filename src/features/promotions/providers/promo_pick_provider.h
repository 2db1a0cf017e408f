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

// The products of the offline catalogue that match a search, a limited number of them, read again
// whenever the catalogue changes. Only the newest search's answer is kept.
class PromoPickProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLimit = 50;

    // Starts the first search, and a refresh of the catalogue, at once.
    explicit PromoPickProvider(CachedProducts &catalog, QObject *parent = nullptr);
    ~PromoPickProvider() override;

    const QList<Product> &items() const { return _items; }
    // Whether a search ever answered; until then there is nothing to show but that it loads.
    bool hasLoaded() const { return _status.hasLoaded(); }
    void setSearch(const QString &text);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> load();
    QCoro::Task<> refreshThenLoad();

    CachedProducts &_catalog;
    QString _query;
    QList<Product> _items;
    LoadStatus _status;
    std::unique_ptr<CatalogWatch> _watch;
};

} // namespace corvanta
