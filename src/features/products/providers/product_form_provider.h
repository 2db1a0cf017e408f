#pragma once

#include "core/providers/load_status.h"
#include "core/services/products_api_service.h"
#include "domain/json.h"
#include "domain/product.h"
#include "features/products/data/product_form_data.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;
class CachedProducts;
class Translator;

// What a new product's form starts from.
struct ProductPrefill
{
    ProductFormData values{};
    // The scanned code is a product of the shop already: there is nothing to create.
    bool alreadyExists = false;
};

// The answer of a save: the product as the backend keeps it, else the text to show.
struct ProductSaveResult
{
    std::optional<Product> saved{};
    QString error{};
};

// The backend's side of the product pages: what a new product starts from, the product being
// edited, and the save, which writes the offline catalogue too.
class ProductFormProvider : public QObject
{
    Q_OBJECT
public:
    // `catalog` may be absent (no offline catalogue to write).
    ProductFormProvider(ApiClient &client, CachedProducts *catalog, const Translator &translator,
                        QObject *parent = nullptr);

    // The product being edited, once read.
    const std::optional<Product> &product() const { return _product; }
    bool isLoading() const { return _status.loading(); }
    const std::optional<QString> &error() const { return _status.error(); }
    // Reads the product to edit; never fails.
    QCoro::Task<> load(QString id);

    // The scanned code with what the backend's lookup knows of it, over a copy of `cloneId`.
    // Never fails: what could not be read stays empty.
    QCoro::Task<ProductPrefill> prefill(QString barcode, std::optional<QString> cloneId);

    // Creates a product (no id) or changes one.
    QCoro::Task<ProductSaveResult> save(std::optional<QString> id, JsonObject body);

Q_SIGNALS:
    void changed();

private:
    ProductsApiService _api;
    CachedProducts *_catalog;
    const Translator &_translator;
    std::optional<Product> _product;
    LoadStatus _status;
};

} // namespace corvanta
