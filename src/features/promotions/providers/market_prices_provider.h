#pragma once

#include "domain/product.h"
#include "features/promotions/providers/catalog_list_load.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace corvanta {

class ApiClient;
class CachedProducts;
class Translator;

// A typed new price of one product. It keeps the product it was typed for, so that an edit the
// current search hides is still shown as pending and saved with the rest.
struct PriceChange
{
    Product product;
    std::optional<double> costPrice;
    std::optional<double> sellingPrice;
};

// The bulk editor of the prices of loose goods: the loose goods of the offline catalogue, the
// pending new cost and selling prices, and one bulk price update that saves them all.
class MarketPricesProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr int kListLimit = 100;

    MarketPricesProvider(ApiClient &client, CachedProducts &catalog, const Translator &translator,
                         QObject *parent = nullptr);
    ~MarketPricesProvider() override;

    const QList<Product> &products() const { return _list->items(); }
    bool loading() const { return _list->loading(); }
    bool saving() const { return _saving; }
    const QString &search() const { return _search; }
    const std::optional<QString> &error() const { return _list->error(); }

    void setSearch(const QString &text);
    // None takes back that side's new price.
    void setChange(const Product &product, bool isCost, std::optional<double> value);

    double costValue(const Product &product) const;
    double sellValue(const Product &product) const;
    bool isCostChanged(const Product &product) const;
    bool isSellChanged(const Product &product) const;
    // Listed or hidden by the search.
    bool hasChanges() const;
    int changedCount() const;

    // Only the newest load's answer is kept. Never fails.
    QCoro::Task<> fetch(bool silent = false) { return _list->fetch(silent); }
    // The number of products saved: 0 when there was nothing to save, none when the request
    // failed (every pending change then stays).
    QCoro::Task<std::optional<int>> saveChanges();
    void resetForStoreSwitch();

Q_SIGNALS:
    void changed();

private:
    const PriceChange *changeOf(const QString &id) const;
    // The pending changes that would be sent: listed products first, in list order, then hidden
    // ones in the order they were typed; each with the product as it stands now when listed.
    QList<PriceChange> effectiveChanges() const;

    ApiClient &_client;
    CachedProducts &_catalog;
    const Translator &_translator;
    QHash<QString, PriceChange> _changes;
    QStringList _changeOrder;
    bool _saving = false;
    QString _search;
    CatalogListLoad *_list;
};

} // namespace corvanta
