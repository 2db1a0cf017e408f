/*
 * Keeps three layers of edits over the promoted products that the list loader reads: added
 * products, drafts by product id, and ids marked for removal. The value getters resolve them in a
 * fixed order, removal first, then draft, then the saved value, and the checks for missing,
 * invalid and changed rows build on those getters. save() refuses the whole batch if a row fails a
 * check, then sends the changed rows, mirrors them into the offline catalogue, reloads and empties
 * the layers. The search narrows visibleRows alone, so hidden edits are still checked and sent.
 */
#include "features/promotions/providers/promotions_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_query.h"
#include "core/services/products_api_service.h"

#include <QPointer>

namespace corvanta {

namespace {

// An unset instant becomes an explicit null instead of a missing key, so an open start or end is
// stated in the row.
JsonValue instantOrNull(const std::optional<Instant> &value)
{
    return value ? JsonValue(isoUtcString(*value)) : JsonValue(nullptr);
}

} // namespace

PromotionsProvider::PromotionsProvider(ApiClient &client, CachedProducts &catalog,
                                       const Translator &translator, QObject *parent)
    : QObject(parent)
    , _client(client)
    , _catalog(catalog)
    , _translator(translator)
    , _list(new CatalogListLoad(catalog, translator,
                                {.query =
                                     [] {
                                         CatalogQuery query;
                                         query.hasPromo = true;
                                         query.limit = kListLimit;
                                         return query;
                                     },
                                 .showsRows = [this] { return !_added.isEmpty(); },
                                 .context = QStringLiteral("promotions: load")},
                                this))
{
    connect(_list, &CatalogListLoad::changed, this, &PromotionsProvider::changed);
    _list->start();
}

PromotionsProvider::~PromotionsProvider() = default;

QList<Product> PromotionsProvider::rows() const
{
    QList<Product> result;
    QSet<QString> seen;
    // Added products come first, so their copy wins when the catalogue lists the same id. This
    // happens during a save, when the reload brings in a product that is still in _added.
    for (const QList<Product> *source : {&_added, &_list->items()}) {
        for (const Product &product : *source) {
            if (!seen.contains(product.id)) {
                seen.insert(product.id);
                result.append(product);
            }
        }
    }
    return result;
}

QList<Product> PromotionsProvider::visibleRows() const
{
    const QString needle = searchKey(_search);
    QList<Product> all = rows();
    if (needle.isEmpty())
        return all;
    QList<Product> result;
    for (const Product &product : all) {
        if (matchesSearch(product, needle))
            result.append(product);
    }
    return result;
}

// Looks at all rows and not the visible ones, so an edit hidden by the search still counts.
bool PromotionsProvider::hasChanges() const
{
    const QList<Product> all = rows();
    return std::any_of(all.begin(), all.end(),
                       [this](const Product &product) { return isDirty(product); });
}

void PromotionsProvider::setSearch(const QString &text)
{
    if (text == _search)
        return;
    _search = text;
    Q_EMIT changed();
}

bool PromotionsProvider::addProduct(const Product &product)
{
    // Checked against the merged rows, so a product that the catalogue already lists as promoted
    // is refused as well.
    const QList<Product> all = rows();
    if (std::any_of(all.begin(), all.end(),
                    [&](const Product &row) { return row.id == product.id; }))
        return false;
    _added.prepend(product);
    Q_EMIT changed();
    return true;
}

// Creates an empty draft on first use. Both its flags start false, so until a setter raises one
// the getters keep returning the saved values.
PromoDraft &PromotionsProvider::draftFor(const QString &id)
{
    return _drafts[id];
}

const PromoDraft *PromotionsProvider::draftOf(const QString &id) const
{
    const auto found = _drafts.constFind(id);
    return found == _drafts.constEnd() ? nullptr : &*found;
}

// Typing a price also takes back a pending removal. None is stored as a real override: for a saved
// price of 5, emptying the input makes priceValue none, so the row counts as missing its price and
// save() refuses, instead of quietly falling back to 5.
void PromotionsProvider::setPrice(const QString &id, std::optional<double> price)
{
    _cleared.remove(id);
    PromoDraft &draft = draftFor(id);
    draft.price = price;
    draft.priceSet = true;
    Q_EMIT changed();
}

// Both ends are replaced together, so a caller changing one has to pass the other as it stands.
// None overrides a saved instant.
void PromotionsProvider::setSchedule(const QString &id, std::optional<Instant> startsAt,
                                     std::optional<Instant> endsAt)
{
    _cleared.remove(id);
    PromoDraft &draft = draftFor(id);
    draft.startsAt = startsAt;
    draft.endsAt = endsAt;
    draft.scheduleSet = true;
    Q_EMIT changed();
}

void PromotionsProvider::removeRow(const Product &product)
{
    // The saved promotion decides, not the draft. Without one there is nothing to undo on the
    // server, so the row and its draft simply go. With one the draft is kept, and restoreRow
    // brings back the typed price along with the row.
    if (!product.promoPrice) {
        _added.removeIf([&](const Product &row) { return row.id == product.id; });
        _drafts.remove(product.id);
    } else {
        _cleared.insert(product.id);
    }
    Q_EMIT changed();
}

void PromotionsProvider::restoreRow(const QString &id)
{
    _cleared.remove(id);
    Q_EMIT changed();
}

bool PromotionsProvider::isCleared(const Product &product) const
{
    return _cleared.contains(product.id);
}

bool PromotionsProvider::hasDraftPrice(const QString &id) const
{
    const PromoDraft *draft = draftOf(id);
    return draft && draft->priceSet;
}

// A removal hides the draft, and a draft hides the saved price. The two schedule getters follow
// the same order, but look at scheduleSet, so a typed price leaves the saved schedule in force.
std::optional<double> PromotionsProvider::priceValue(const Product &product) const
{
    if (isCleared(product))
        return std::nullopt;
    const PromoDraft *draft = draftOf(product.id);
    return draft && draft->priceSet ? draft->price : product.promoPrice;
}

std::optional<Instant> PromotionsProvider::startsAtValue(const Product &product) const
{
    if (isCleared(product))
        return std::nullopt;
    const PromoDraft *draft = draftOf(product.id);
    return draft && draft->scheduleSet ? draft->startsAt : product.promoStartsAt;
}

std::optional<Instant> PromotionsProvider::endsAtValue(const Product &product) const
{
    if (isCleared(product))
        return std::nullopt;
    const PromoDraft *draft = draftOf(product.id);
    return draft && draft->scheduleSet ? draft->endsAt : product.promoEndsAt;
}

// Judges the price as edited: with a selling price of 10, a price of 10 is invalid and 9.99 is
// not. A row without a price is not invalid; isMissingPrice reports it.
bool PromotionsProvider::isInvalid(const Product &product) const
{
    // A price of 0 is no promotion at all: its status stays none and the till never charges it.
    const std::optional<double> price = priceValue(product);
    return price && *price >= product.sellingPrice;
}

// A removal is a change only if there is a saved promotion to remove. A missing or invalid price
// gives false, so a true result for a row that is not cleared means that priceValue holds a
// number. Typing the saved price again with the same schedule is no change.
bool PromotionsProvider::isDirty(const Product &product) const
{
    if (isCleared(product))
        return product.promoPrice.has_value();
    const std::optional<double> price = priceValue(product);
    if (!price || isInvalid(product))
        return false;
    return !product.promoPrice || *price != *product.promoPrice ||
           startsAtValue(product) != product.promoStartsAt ||
           endsAtValue(product) != product.promoEndsAt;
}

bool PromotionsProvider::isMissingPrice(const Product &product) const
{
    return !isCleared(product) && !priceValue(product);
}

PromoStatus PromotionsProvider::statusOf(const Product &product, Instant now) const
{
    // Built from the edited values, so the status follows a draft before it is saved.
    return promoStatus(
        {priceValue(product), product.sellingPrice, startsAtValue(product), endsAtValue(product)},
        now);
}

// A removal sends the id and a null price without schedule keys; save() adds those for the local
// patch. Reading *priceValue further down relies on isDirty having ruled out an empty price.
JsonArray PromotionsProvider::updateRows() const
{
    JsonArray updates;
    for (const Product &product : rows()) {
        if (isCleared(product)) {
            if (product.promoPrice)
                updates.append(JsonObject{{QStringLiteral("id"), product.id},
                                          {QStringLiteral("promoPrice"), JsonValue(nullptr)}});
            continue;
        }
        if (!isDirty(product))
            continue;
        updates.append(
            JsonObject{{QStringLiteral("id"), product.id},
                       {QStringLiteral("promoPrice"), *priceValue(product)},
                       {QStringLiteral("promoStartsAt"), instantOrNull(startsAtValue(product))},
                       {QStringLiteral("promoEndsAt"), instantOrNull(endsAtValue(product))}});
    }
    return updates;
}

QCoro::Task<PromoSaveResult> PromotionsProvider::save()
{
    // The checks run over all rows before anything is sent, so one bad row, even one hidden by the
    // search, holds back the whole batch. A missing price is reported ahead of an invalid one, and
    // rows marked for removal pass both checks.
    const QList<Product> all = rows();
    if (std::any_of(all.begin(), all.end(),
                    [this](const Product &product) { return isMissingPrice(product); }))
        co_return PromoSaveResult::missingPrice;
    if (std::any_of(all.begin(), all.end(), [this](const Product &product) {
            return !isCleared(product) && isInvalid(product);
        }))
        co_return PromoSaveResult::invalidPrice;
    const JsonArray updates = updateRows();
    if (updates.isEmpty())
        co_return PromoSaveResult::nothing;

    QPointer self(this);
    _saving = true;
    Q_EMIT changed();
    try {
        const ProductsApiService api(_client);
        co_await api.bulkUpdatePrices(updates);
        // Once the request has gone through, the result is saved even if the provider was
        // destroyed meanwhile; the remaining steps are then skipped.
        if (!self)
            co_return PromoSaveResult::saved;
        QHash<QString, JsonObject> patches;
        for (const JsonValue &each : updates) {
            const JsonObject row = each.toMap();
            JsonObject patch;
            // Each patch gets all three keys. A removal row has no schedule keys, so they are
            // filled with null here and no old dates stay behind in the offline catalogue.
            for (const char *key : {"promoPrice", "promoStartsAt", "promoEndsAt"}) {
                const QString name = QString::fromLatin1(key);
                patch.insert(name, row.contains(name) ? row.value(name) : JsonValue(nullptr));
            }
            patches.insert(row.value(QStringLiteral("id")).toString(), patch);
        }
        co_await _catalog.patchFields(patches);
        if (!self)
            co_return PromoSaveResult::saved;
        // Reloaded while the drafts are still in place, so the rows go on showing the edited
        // values until the saved ones have arrived.
        co_await fetch();
        if (!self)
            co_return PromoSaveResult::saved;
        _added.clear();
        _drafts.clear();
        _cleared.clear();
        _list->refreshThenFetch();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("promotions: save"));
        if (self) {
            _saving = false;
            Q_EMIT changed();
        }
        co_return PromoSaveResult::failed;
    }
    _saving = false;
    Q_EMIT changed();
    co_return PromoSaveResult::saved;
}

void PromotionsProvider::resetForStoreSwitch()
{
    // Edits are keyed by product id and belong to the store being left, so they are dropped before
    // the reload.
    _search.clear();
    _added.clear();
    _drafts.clear();
    _cleared.clear();
    fetch();
}

} // namespace corvanta
