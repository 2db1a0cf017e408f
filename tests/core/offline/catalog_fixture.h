#pragma once

#include "core/network/api_client.h"
#include "core/offline/cached_products.h"
#include "core/platform/preferences.h"
#include "fake_backend/fake_backend.h"

#include "catalog_ids.h"
#include "support/await.h"
#include "support/memory_secret_store.h"
#include "support/qt_printers.h"
#include "support/temp_database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvanta::test {

inline Product catalogProduct(const char *id, const char *name, const char *barcode = nullptr)
{
    Product product;
    product.id = QString::fromUtf8(id);
    product.storeId = QStringLiteral("s1");
    product.name = QString::fromUtf8(name);
    product.sku = QStringLiteral("SKU-") + product.id;
    if (barcode)
        product.barcode = QString::fromUtf8(barcode);
    product.unit = QStringLiteral("pcs");
    product.stock = 10;
    product.lowStockThreshold = 5;
    return product;
}

inline JsonObject productJson(const char *id, const char *name, const char *barcode = nullptr)
{
    return catalogProduct(id, name, barcode).toJson();
}

// The offline catalogue of store "s1" against a fake backend: a real database, HTTP client and
// preferences, with a signed-in session.
class CatalogTest : public ::testing::Test
{
protected:
    CatalogTest()
        : preferences(prefsDir.filePath(QStringLiteral("preferences.json")))
        , secrets(QStringLiteral("token-1"))
        , client(ApiClientSettings{backend.baseUrl(),
                                   {std::chrono::seconds(5), std::chrono::seconds(5)}},
                 secrets, preferences, file.clock)
        , catalog(&file.db, client, [this] { return preferences.getString("active_store_id"); })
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

    int hits(const QByteArray &method, const QString &path) const
    {
        return int(backend.requestsTo(method, path).size());
    }

    fake::FakeBackend backend;
    TempDatabase file;
    QTemporaryDir prefsDir;
    Preferences preferences;
    MemorySecretStore secrets;
    ApiClient client;
    CachedProducts catalog;
};

} // namespace corvanta::test
