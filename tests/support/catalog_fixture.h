#pragma once

#include "core/offline/cached_products.h"

#include "support/backend_fixture.h"
#include "support/catalog_ids.h"
#include "support/catalog_products.h"
#include "support/temp_database.h"

#include <gtest/gtest.h>

namespace corvanta::test {

// The offline catalogue of store "s1" against a fake backend: a real database, HTTP client and
// preferences, with a signed-in session.
class CatalogTest : public ::testing::Test, public BackendFixture
{
protected:
    CatalogTest()
        : BackendFixture({.token = QStringLiteral("token-1"),
                          .now = TempDatabase::start(),
                          .timeouts = {std::chrono::seconds(5), std::chrono::seconds(5)}})
    {
        preferences.setString("active_store_id", "s1");
    }

    void storeProducts(const QList<JsonObject> &products,
                       std::optional<DeltaCursor> cursor = std::nullopt,
                       const QString &storeId = QStringLiteral("s1"))
    {
        await(file.db.saveProductCache(storeId, products,
                                       cursor ? std::optional(cursor->id) : std::nullopt,
                                       cursor ? std::optional(cursor->updatedAt) : std::nullopt));
    }

    std::optional<ProductCacheData> storedRow(const QString &storeId = QStringLiteral("s1"))
    {
        return await(file.db.loadProductCache(storeId));
    }

    // Asks for a refresh and waits for it; gives how many passes were asked of the backend before,
    // since its requests were last cleared. One still under way counts too: the refresh asked for
    // here joins it and makes it run one pass more.
    int refreshPassesBefore()
    {
        await(catalog.refresh());
        return hits("GET", QStringLiteral("/products/sync")) - 1;
    }

    TempDatabase file{clock};
    CachedProducts catalog{&file.db, client,
                           [this] { return preferences.getString("active_store_id"); }};
};

} // namespace corvanta::test
