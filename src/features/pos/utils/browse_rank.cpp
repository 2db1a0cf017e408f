#include "features/pos/utils/browse_rank.h"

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
    const auto classify = [&](qsizetype index, const Product &product) {
        const double score = scoreAt[size_t(index)];
        (score > 0 ? scored : rest).push_back({index, std::max(score, 0.0), product.updatedAt});
    };
    rest.reserve(size_t(products.size()));
    forEachProduct(products, [&](qsizetype i, const Product &product) {
        if (looseOnly && !product.isLooseGood)
            return;
        if (product.createdAt >= cutoff)
            fresh.push_back({i, 0, product.createdAt});
        else
            classify(i, product);
    });
    // New products beyond the first few are ranked with the others.
    std::sort(fresh.begin(), fresh.end(), higherScore);
    for (size_t i = kNewProductsShown; i < fresh.size(); ++i)
        classify(fresh[i].index, products[fresh[i].index]);
    keepFirst(fresh, kNewProductsShown);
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

} // namespace corvanta
