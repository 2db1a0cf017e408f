#pragma once

#include "core/offline/catalog_pool.h"
#include "core/offline/pool_blocks.h"
#include "domain/instant.h"
#include "domain/product.h"
#include "features/pos/utils/product_scores.h"

#include <QList>

#include <functional>

namespace corvanta {

inline constexpr int kBrowseLimit = 100;
inline constexpr int kNewProductsShown = 6;
inline constexpr std::chrono::days kNewProductAge{7};

// The till's grid order when nothing is searched: up to six products created in the last seven
// days (newest first), then the products with a score (highest first), then the rest (most
// recently updated first), at most kBrowseLimit in all. Equal scores go by last update; full ties
// keep list order. With `looseOnly`, only loose goods take part.
//
// `positionOf` (a product id to its index in `products`, -1 for none) spares looking up every
// product's score: large catalogues have few scored products.
QList<Product> rankBrowseProducts(const QList<Product> &products, const ScoreMap &scores,
                                  Instant now, bool looseOnly = false,
                                  const std::function<qsizetype(const QString &)> &positionOf = {});
QList<Product> rankBrowseProducts(const PoolBlocks &products, const ScoreMap &scores, Instant now,
                                  bool looseOnly = false,
                                  const std::function<qsizetype(const QString &)> &positionOf = {});
// The same order over a pool, from its lists of the products most recently created and updated:
// only the products it shows and those with a score are read, and the whole catalogue only when
// those lists are too short to tell.
QList<Product> rankBrowseProducts(const CatalogPool &pool, const ScoreMap &scores, Instant now,
                                  bool looseOnly = false);

} // namespace corvanta
