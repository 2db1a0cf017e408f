#pragma once

#include "core/offline/catalog_query.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace corvanta {

class CachedProducts;
class CatalogWatch;
class Translator;

// The inventory list: a page of 24 products of the offline catalogue, filtered by stock status
// ("all", "low", "out"), searched, and sorted on the page by status, stock, name or value. Loads
// are numbered; only the newest one's answer is shown, and a failed reload keeps the page.
class InventoryProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 24;

    InventoryProvider(CachedProducts *catalog, const Translator &translator, QString filter,
                      QString search, QObject *parent = nullptr);
    ~InventoryProvider() override;

    const QString &filter() const { return _filter; }
    const QString &sort() const { return _sort; }
    int page() const { return _page; }
    const QString &search() const { return _search; }
    bool isLoading() const { return _loading; }
    bool hasLoaded() const { return _hasLoaded; }
    const std::optional<QString> &error() const { return _error; }
    const std::optional<CatalogPage> &result() const { return _result; }
    // The page in the chosen order; equal products keep the page's order.
    QList<Product> sortedProducts() const;

    QCoro::Task<> fetch(bool silent = false);
    void setSearch(const QString &text);
    void setFilter(const QString &filter);
    void setPage(int page);
    void setSort(const QString &sort);
    void resetForStoreSwitch();

Q_SIGNALS:
    void changed();

private:
    // Brings the copy up to date once, and loads again when that changed something.
    QCoro::Task<> refreshCatalogue();

    QPointer<CachedProducts> _catalog;
    const Translator &_translator;
    QString _filter;
    QString _sort = QStringLiteral("status");
    int _page = 1;
    QString _search;
    bool _loading = true;
    bool _hasLoaded = false;
    std::optional<QString> _error;
    std::optional<CatalogPage> _result;
    quint64 _sequence = 0;
    std::unique_ptr<CatalogWatch> _watch;
};

// The products sorted by the key, stably: "status" (out, low, ok), "stock" (ascending), "name"
// (code-unit order), "value" (cost times stock, descending); any other key keeps the order.
QList<Product> sortInventory(QList<Product> products, const QString &sort);

} // namespace corvanta
