#pragma once

#include "domain/product.h"
#include "features/promotions/providers/catalog_list_load.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace corvanta {

class ApiClient;
class CachedProducts;
class Translator;

// The unsaved edit of one product's promotion. A flag tells that its values override the saved
// ones; the price is none while its input is empty or not a number.
struct PromoDraft
{
    std::optional<double> price;
    bool priceSet = false;
    std::optional<Instant> startsAt;
    std::optional<Instant> endsAt;
    bool scheduleSet = false;
};

enum class PromoSaveResult { saved, nothing, missingPrice, invalidPrice, failed };

// The promotions being edited: the products that already carry a promotion price in the offline
// catalogue and those added in this visit, the user's drafts, and the removals. Everything is
// sent in one bulk price update and then written into the offline catalogue, so that the till
// charges the new prices at once.
class PromotionsProvider : public QObject
{
    Q_OBJECT
public:
    // How many promoted products the list loads.
    static constexpr int kListLimit = 100;

    PromotionsProvider(ApiClient &client, CachedProducts &catalog, const Translator &translator,
                       QObject *parent = nullptr);
    ~PromotionsProvider() override;

    // The added products (newest first), then the catalogue's promoted ones; each product once.
    QList<Product> rows() const;
    // The rows whose name, SKU or barcode holds the trimmed, lower-cased search text.
    QList<Product> visibleRows() const;
    bool hasChanges() const;

    bool loading() const { return _list->loading(); }
    bool saving() const { return _saving; }
    const QString &search() const { return _search; }
    const std::optional<QString> &error() const { return _list->error(); }

    void setSearch(const QString &text);
    // False when the product is already a row.
    bool addProduct(const Product &product);
    void setPrice(const QString &id, std::optional<double> price);
    void setSchedule(const QString &id, std::optional<Instant> startsAt,
                     std::optional<Instant> endsAt);
    // An added product without a saved promotion leaves the list; a saved promotion is marked
    // for removal and stays listed until the save.
    void removeRow(const Product &product);
    void restoreRow(const QString &id);
    bool isCleared(const Product &product) const;
    // Whether the user typed a price for the product (its input then no longer follows reloads).
    bool hasDraftPrice(const QString &id) const;

    std::optional<double> priceValue(const Product &product) const;
    std::optional<Instant> startsAtValue(const Product &product) const;
    std::optional<Instant> endsAtValue(const Product &product) const;
    // A price at or below 0, or at or above the selling price.
    bool isInvalid(const Product &product) const;
    bool isDirty(const Product &product) const;
    bool isMissingPrice(const Product &product) const;
    PromoStatus statusOf(const Product &product, Instant now) const;

    // Never fails; only the newest load's answer is kept.
    QCoro::Task<> fetch(bool silent = false) { return _list->fetch(silent); }
    QCoro::Task<PromoSaveResult> save();
    void resetForStoreSwitch();

Q_SIGNALS:
    void changed();

private:
    PromoDraft &draftFor(const QString &id);
    const PromoDraft *draftOf(const QString &id) const;
    // The rows of the bulk update; empty when nothing is to be sent.
    JsonArray updateRows() const;

    ApiClient &_client;
    CachedProducts &_catalog;
    const Translator &_translator;
    QList<Product> _added;
    QHash<QString, PromoDraft> _drafts;
    QSet<QString> _cleared;
    bool _saving = false;
    QString _search;
    CatalogListLoad *_list;
};

} // namespace corvanta
