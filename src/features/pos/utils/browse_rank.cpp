#include "features/pos/utils/browse_rank.h"

#include <algorithm>
#include <vector>

namespace corvanta {

namespace {

// Sorts the first `count` positions of `order` by `before`, list order breaking ties, and drops
// the others.
template <typename Before>
void keepFirst(std::vector<qsizetype> &order, qsizetype count, Before before)
{
    const auto end = order.begin() + std::min<qsizetype>(count, qsizetype(order.size()));
    std::partial_sort(order.begin(), end, order.end(), [&before](qsizetype a, qsizetype b) {
        if (before(a, b))
            return true;
        return !before(b, a) && a < b;
    });
    order.erase(end, order.end());
}

} // namespace

QList<Product> rankBrowseProducts(const QList<Product> &products, const ScoreMap &scores,
                                  Instant now, bool looseOnly)
{
    const Instant cutoff = now - kNewProductAge;
    std::vector<qsizetype> fresh;
    for (qsizetype i = 0; i < products.size(); ++i) {
        if ((!looseOnly || products[i].isLooseGood) && products[i].createdAt >= cutoff)
            fresh.push_back(i);
    }
    keepFirst(fresh, kNewProductsShown, [&products](qsizetype a, qsizetype b) {
        return products[a].createdAt > products[b].createdAt;
    });

    std::vector<qsizetype> scored;
    std::vector<qsizetype> rest;
    std::vector<double> scoreAt(scores.isEmpty() ? 0 : size_t(products.size()), 0);
    for (qsizetype i = 0; i < products.size(); ++i) {
        const Product &product = products[i];
        if ((looseOnly && !product.isLooseGood) ||
            std::find(fresh.cbegin(), fresh.cend(), i) != fresh.cend())
            continue;
        const double score = scores.isEmpty() ? 0 : scores.value(product.id);
        if (score > 0) {
            scoreAt[size_t(i)] = score;
            scored.push_back(i);
        } else {
            rest.push_back(i);
        }
    }
    const auto newerUpdate = [&products](qsizetype a, qsizetype b) {
        return products[a].updatedAt > products[b].updatedAt;
    };
    qsizetype room = kBrowseLimit - qsizetype(fresh.size());
    keepFirst(scored, room, [&](qsizetype a, qsizetype b) {
        if (scoreAt[size_t(a)] != scoreAt[size_t(b)])
            return scoreAt[size_t(a)] > scoreAt[size_t(b)];
        return newerUpdate(a, b);
    });
    room -= qsizetype(scored.size());
    keepFirst(rest, room, newerUpdate);

    QList<Product> ranked;
    ranked.reserve(qsizetype(fresh.size() + scored.size() + rest.size()));
    for (const std::vector<qsizetype> *part : {&fresh, &scored, &rest}) {
        for (const qsizetype i : *part)
            ranked.append(products[i]);
    }
    return ranked;
}

} // namespace corvanta
