/*
 * Builds the list in three runs, fresh, scored and rest, where each later run is cut to the room
 * the earlier ones left. The overloads for a list and for pool blocks share one template, which
 * sorts products into runs by position and copies out just the chosen ones at the end. The
 * overload for a pool takes fresh products and the rest from recency lists and looks scored ones
 * up by id; when its update list runs out too early, it hands the whole job to that template.
 * Candidates carry positions, so these must stay valid until the final copy.
 */
#include "features/pos/utils/browse_rank.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace corvanta {

namespace {

// What a product is ranked by, kept together so that sorting does not walk the products again.
struct Candidate
{
    qsizetype index = 0;
    double score = 0;
    Instant time; // creation for new products, else the last update
};

// The index as last key leaves no two positions equal, so the unstable sorts below still give one
// definite result. Fresh and rest candidates carry a score of 0, which leaves the time to decide
// among them.
bool higherScore(const Candidate &a, const Candidate &b)
{
    if (a.score != b.score)
        return a.score > b.score;
    if (a.time != b.time)
        return a.time > b.time;
    return a.index < b.index;
}

// Keeps the first `count` candidates in order.
void keepFirst(std::vector<Candidate> &candidates, qsizetype count)
{
    // A count above the size keeps all candidates, a negative one none. Only the kept front gets
    // sorted, which is cheaper than sorting a large catalogue for a hundred places.
    const auto end = candidates.begin() + std::clamp<qsizetype>(count, 0, candidates.size());
    std::partial_sort(candidates.begin(), end, candidates.end(), higherScore);
    candidates.erase(end, candidates.end());
}

// Visits every product with its position: a pool's blocks one after another.
template <typename Visit>
void forEachProduct(const QList<Product> &products, Visit visit)
{
    for (qsizetype i = 0; i < products.size(); ++i)
        visit(i, products[i]);
}

template <typename Visit>
void forEachProduct(const PoolBlocks &products, Visit visit)
{
    products.forEachFrom(0, [&visit](qsizetype i, const PoolEntry &entry) {
        visit(i, entry.product());
        return true;
    });
}

// The score of every product by position.
template <typename Products>
std::vector<double> scoresByPosition(const Products &products, const ScoreMap &scores,
                                     const std::function<qsizetype(const QString &)> &positionOf)
{
    std::vector<double> byPosition(size_t(products.size()), 0);
    if (scores.isEmpty())
        return byPosition;
    if (positionOf) {
        // Walks the scores, not the products. An id that is no longer among the products gives a
        // negative position and is passed over; positions without a score stay 0.
        for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
            if (const qsizetype position = positionOf(it.key()); position >= 0)
                byPosition[size_t(position)] = it.value();
        }
    } else {
        forEachProduct(products, [&](qsizetype i, const Product &product) {
            byPosition[size_t(i)] = scores.value(product.id);
        });
    }
    return byPosition;
}

// Works for any container with size(), access by position and a forEachProduct overload.
template <typename Products>
QList<Product> rankProducts(const Products &products, const ScoreMap &scores, Instant now,
                            bool looseOnly,
                            const std::function<qsizetype(const QString &)> &positionOf)
{
    const std::vector<double> scoreAt = scoresByPosition(products, scores, positionOf);
    const Instant cutoff = now - kNewProductAge;
    std::vector<Candidate> fresh;
    std::vector<Candidate> scored;
    std::vector<Candidate> rest;
    // A score of 0 or below puts a product in the rest, stored as 0 so that a negative score
    // cannot push it behind its neighbours there.
    const auto classify = [&](qsizetype index, const Product &product) {
        const double score = scoreAt[size_t(index)];
        (score > 0 ? scored : rest).push_back({index, std::max(score, 0.0), product.updatedAt});
    };
    rest.reserve(size_t(products.size()));
    forEachProduct(products, [&](qsizetype i, const Product &product) {
        if (looseOnly && !product.isLooseGood)
            return;
        // The boundary counts as new: a product created exactly kNewProductAge before `now` is
        // still fresh. Its time is the creation, not the last update.
        if (product.createdAt >= cutoff)
            fresh.push_back({i, 0, product.createdAt});
        else
            classify(i, product);
    });
    // New products beyond the first few are ranked with the others.
    std::sort(fresh.begin(), fresh.end(), higherScore);
    // Must run after the sort, so that the newest stay in front, and before keepFirst drops the
    // surplus. With 9 fresh products, the 3 oldest are classified again here and now compete by
    // score and last update.
    for (size_t i = kNewProductsShown; i < fresh.size(); ++i)
        classify(fresh[i].index, products[fresh[i].index]);
    keepFirst(fresh, kNewProductsShown);
    // The order of these cuts matters, since each uses the sizes left by the one before. With 6
    // fresh and 30 scored products, 64 places remain for the rest; with 6 and 200, the scored ones
    // are cut to 94 and the rest gets none.
    keepFirst(scored, kBrowseLimit - qsizetype(fresh.size()));
    keepFirst(rest, kBrowseLimit - qsizetype(fresh.size() + scored.size()));

    QList<Product> ranked;
    ranked.reserve(qsizetype(fresh.size() + scored.size() + rest.size()));
    for (const std::vector<Candidate> *part : {&fresh, &scored, &rest}) {
        for (const Candidate &candidate : *part)
            ranked.append(products[candidate.index]);
    }
    return ranked;
}

} // namespace

QList<Product> rankBrowseProducts(const QList<Product> &products, const ScoreMap &scores,
                                  Instant now, bool looseOnly,
                                  const std::function<qsizetype(const QString &)> &positionOf)
{
    return rankProducts(products, scores, now, looseOnly, positionOf);
}

QList<Product> rankBrowseProducts(const PoolBlocks &products, const ScoreMap &scores, Instant now,
                                  bool looseOnly,
                                  const std::function<qsizetype(const QString &)> &positionOf)
{
    return rankProducts(products, scores, now, looseOnly, positionOf);
}

QList<Product> rankBrowseProducts(const CatalogPool &pool, const ScoreMap &scores, Instant now,
                                  bool looseOnly)
{
    const PoolBlocks &products = pool.products();
    const RecentProducts &recent = pool.recent();
    using Time = RecentProducts::Time;

    // New products: the newest created, as long as they are new.
    const Instant cutoff = now - kNewProductAge;
    std::vector<Candidate> fresh;
    for (const RecentProducts::Item &item : recent.list(Time::created, looseOnly).items) {
        // Stopping at the first item that is too old relies on the list running from newest to
        // oldest.
        if (item.at < cutoff || qsizetype(fresh.size()) == kNewProductsShown)
            break;
        fresh.push_back({products.positionOfKey(item.number), 0, item.at});
    }
    // A plain scan is enough, as `fresh` holds at most kNewProductsShown entries.
    const auto isFresh = [&fresh](qsizetype position) {
        return std::any_of(fresh.cbegin(), fresh.cend(),
                           [position](const Candidate &c) { return c.index == position; });
    };

    // Products with a score: few, each looked up.
    std::vector<Candidate> scored;
    QSet<qsizetype> scoredPositions;
    for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
        // A score of 0 or below takes the same way out as an unknown id, without a lookup; such a
        // product can still appear in the rest.
        const qsizetype position = it.value() > 0 ? pool.positionOf(it.key()) : -1;
        if (position < 0 || isFresh(position) || scoredPositions.contains(position))
            continue;
        const PoolEntry &entry = products.entry(position);
        if (looseOnly && !entry.looseGood)
            continue;
        scored.push_back({position, it.value(), entry.product().updatedAt});
        // The set also keeps positions that keepFirst drops below. That changes nothing: it drops
        // some only when the places are full, and then `wanted` is 0.
        scoredPositions.insert(position);
    }
    keepFirst(scored, kBrowseLimit - qsizetype(fresh.size()));

    // The rest: the most recently updated of the others.
    const qsizetype wanted = kBrowseLimit - qsizetype(fresh.size() + scored.size());
    const RecentProducts::List &updated = recent.list(Time::updated, looseOnly);
    std::vector<Candidate> rest;
    // Items are taken in list order without another sort, skipping products already placed, until
    // `wanted` is reached.
    for (const RecentProducts::Item &item : updated.items) {
        if (qsizetype(rest.size()) == wanted)
            break;
        const qsizetype position = products.positionOfKey(item.number);
        if (!isFresh(position) && !scoredPositions.contains(position))
            rest.push_back({position, 0, item.at});
    }
    // A short rest is right when the list is complete, as there is nothing more to show. Otherwise
    // older products may be missing: with 84 wanted and 70 found, the partial result is dropped
    // and the whole catalogue is ranked.
    if (qsizetype(rest.size()) < wanted && !updated.complete) {
        return rankProducts(products, scores, now, looseOnly,
                            [&pool](const QString &id) { return pool.positionOf(id); });
    }

    QList<Product> ranked;
    ranked.reserve(qsizetype(fresh.size() + scored.size() + rest.size()));
    for (const std::vector<Candidate> *part : {&fresh, &scored, &rest}) {
        for (const Candidate &candidate : *part)
            ranked.append(products.at(candidate.index));
    }
    return ranked;
}

} // namespace corvanta
