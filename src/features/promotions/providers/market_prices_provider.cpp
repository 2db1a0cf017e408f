/*
 * Holds the edits of a price list until they are sent together. The list loader reads products
 * with the current search, while typed prices go into _changes by product id, with _changeOrder
 * remembering the order of typing. The value getters lay a pending price over the product's own,
 * and effectiveChanges keeps the entries that differ from it. saveChanges sends those in one
 * request, patches the offline catalogue, reloads the list and then drops the pending state, so a
 * price reads the same before and after the save.
 */
#include "features/promotions/providers/market_prices_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_query.h"
#include "core/services/products_api_service.h"

#include <QPointer>

namespace corvanta {

MarketPricesProvider::MarketPricesProvider(ApiClient &client, CachedProducts &catalog,
                                           const Translator &translator, QObject *parent)
    : QObject(parent)
    , _client(client)
    , _catalog(catalog)
    , _translator(translator)
    , _list(new CatalogListLoad(catalog, translator,
                                {.query =
                                     [this] {
                                         CatalogQuery query;
                                         query.search = _search;
                                         query.isLooseGood = true;
                                         query.limit = kListLimit;
                                         return query;
                                     },
                                 .showsRows = [] { return false; },
                                 .context = QStringLiteral("market prices: load")},
                                this))
{
    // Connected before start(), so that a change the loader reports while starting is passed on
    // too.
    connect(_list, &CatalogListLoad::changed, this, &MarketPricesProvider::changed);
    _list->start();
}

MarketPricesProvider::~MarketPricesProvider() = default;

void MarketPricesProvider::setSearch(const QString &text)
{
    if (text == _search)
        return;
    _search = text;
    fetch();
}

// The pointer leads into _changes, so it must not be kept across an insert or removal there.
const PriceChange *MarketPricesProvider::changeOf(const QString &id) const
{
    const auto found = _changes.constFind(id);
    return found == _changes.constEnd() ? nullptr : &*found;
}

void MarketPricesProvider::setChange(const Product &product, bool isCost,
                                     std::optional<double> value)
{
    // A product gets its place in the order once. Typing its cost and later its selling price
    // leaves that place as it was.
    if (!_changes.contains(product.id))
        _changeOrder.append(product.id);
    PriceChange &change = _changes[product.id];
    change.product = product;
    (isCost ? change.costPrice : change.sellingPrice) = value;
    // An entry with neither side set is dropped from both containers, which have to hold the same
    // ids.
    if (!change.costPrice && !change.sellingPrice) {
        _changes.remove(product.id);
        _changeOrder.removeAll(product.id);
    }
    Q_EMIT changed();
}

double MarketPricesProvider::costValue(const Product &product) const
{
    const PriceChange *change = changeOf(product.id);
    return change && change->costPrice ? *change->costPrice : product.costPrice;
}

double MarketPricesProvider::sellValue(const Product &product) const
{
    const PriceChange *change = changeOf(product.id);
    return change && change->sellingPrice ? *change->sellingPrice : product.sellingPrice;
}

// Typing the price the product already has is no change: with a cost of 10, typing 10 gives false
// and typing 12 gives true.
bool MarketPricesProvider::isCostChanged(const Product &product) const
{
    const PriceChange *change = changeOf(product.id);
    return change && change->costPrice && *change->costPrice != product.costPrice;
}

bool MarketPricesProvider::isSellChanged(const Product &product) const
{
    const PriceChange *change = changeOf(product.id);
    return change && change->sellingPrice && *change->sellingPrice != product.sellingPrice;
}

// Listed products are compared as they stand now, not as they were when the price was typed. If 12
// was typed over a cost of 10 and a reload brings a cost of 12, the entry is left out, though it
// stays in _changes. Products outside the list fall back to the copy kept with the edit.
QList<PriceChange> MarketPricesProvider::effectiveChanges() const
{
    QList<PriceChange> result;
    QSet<QString> listed;
    const auto take = [&](const Product &product) {
        const PriceChange *change = changeOf(product.id);
        if (change && (isCostChanged(product) || isSellChanged(product)))
            result.append({product, change->costPrice, change->sellingPrice});
    };
    for (const Product &product : products()) {
        listed.insert(product.id);
        take(product);
    }
    for (const QString &id : _changeOrder) {
        if (!listed.contains(id))
            take(_changes.value(id).product);
    }
    return result;
}

bool MarketPricesProvider::hasChanges() const
{
    return !effectiveChanges().isEmpty();
}

int MarketPricesProvider::changedCount() const
{
    return int(effectiveChanges().size());
}

QCoro::Task<std::optional<int>> MarketPricesProvider::saveChanges()
{
    // The same edits are gathered twice: updates is the body of the request, patches the fields to
    // write into the offline catalogue under each product id.
    JsonArray updates;
    QHash<QString, JsonObject> patches;
    for (const PriceChange &change : effectiveChanges()) {
        const Product &product = change.product;
        JsonObject row{{QStringLiteral("id"), product.id}};
        JsonObject patch;
        if (isCostChanged(product)) {
            row.insert(QStringLiteral("costPrice"), *change.costPrice);
            patch.insert(QStringLiteral("costPrice"), *change.costPrice);
        }
        if (isSellChanged(product)) {
            row.insert(QStringLiteral("sellingPrice"), *change.sellingPrice);
            patch.insert(QStringLiteral("sellingPrice"), *change.sellingPrice);
            // A selling price at or below the promotion price ends the promotion.
            if (product.promoPrice && *change.sellingPrice <= *product.promoPrice) {
                // The nulls go into the local patch alone; the request row carries just the
                // prices. With a promotion price of 8, a new selling price of 8 clears the three
                // fields and 8.50 leaves them.
                for (const char *key : {"promoPrice", "promoStartsAt", "promoEndsAt"})
                    patch.insert(QString::fromLatin1(key), JsonValue(nullptr));
            }
        }
        updates.append(row);
        patches.insert(product.id, patch);
    }
    if (updates.isEmpty())
        co_return 0;

    // The provider may be destroyed while the coroutine is suspended, so self is tested after each
    // await before a member is touched. The count comes from a local and can still be returned.
    QPointer self(this);
    _saving = true;
    Q_EMIT changed();
    try {
        const ProductsApiService api(_client);
        co_await api.bulkUpdatePrices(updates);
        if (!self)
            co_return int(updates.size());
        co_await _catalog.patchFields(patches);
        if (!self)
            co_return int(updates.size());
        // The reload comes before the pending prices are dropped. In the other order costValue and
        // sellValue would fall back to the old prices until the reload ended.
        co_await fetch();
        if (!self)
            co_return int(updates.size());
        _changes.clear();
        _changeOrder.clear();
        _list->refreshThenFetch();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("market prices: save"));
        if (self) {
            _saving = false;
            Q_EMIT changed();
        }
        co_return std::nullopt;
    }
    _saving = false;
    Q_EMIT changed();
    co_return int(updates.size());
}

void MarketPricesProvider::resetForStoreSwitch()
{
    // Emptied before the fetch, because the loader's query reads _search.
    _search.clear();
    _changes.clear();
    _changeOrder.clear();
    fetch();
}

} // namespace corvanta
