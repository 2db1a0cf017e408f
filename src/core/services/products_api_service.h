#pragma once

#include "domain/barcode_records.h"
#include "domain/json.h"
#include "domain/paginated.h"
#include "domain/product.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;

// What the backend knows about a scanned code. "local_store" as the source means the code already
// belongs to a product of the active store.
struct BarcodeLookupResult
{
    std::optional<QString> source;
    std::optional<QString> productId;
    std::optional<QString> name;
    std::optional<QString> brand;
    std::optional<QString> category;

    bool isLocalProduct() const;
    static BarcodeLookupResult fromJson(const JsonObject &json);
};

// A barcode to add: typed, or left to the backend to generate.
struct NewBarcode
{
    bool autoGenerate = false;
    QString barcode{};
    bool isPrimary = false;
    std::optional<QString> label{};
};

// The catalogue's requests on "/products". Ids and codes always travel as one path segment.
// Failures reach the caller: ApiException from the client, MalformedResponseException for an answer
// of the wrong shape. Nothing here retries a write, so a create or a stock adjustment is sent once.
class ProductsApiService
{
public:
    static constexpr int kPageSize = 20;

    explicit ProductsApiService(ApiClient &client)
        : _client(&client)
    {}

    // `search` goes out as typed, only when it is not empty.
    QCoro::Task<Paginated<Product>> getProducts(int page, QString search,
                                                QString stockStatus) const;
    QCoro::Task<Product> getProduct(QString id) const;
    QCoro::Task<Product> createProduct(JsonObject fields) const;
    QCoro::Task<Product> updateProduct(QString id, JsonObject fields) const;
    QCoro::Task<> deleteProduct(QString id) const;
    QCoro::Task<> bulkUpdatePrices(JsonArray updates) const;
    // `delta` is signed: negative takes stock away.
    QCoro::Task<Product> adjustStock(QString productId, double delta, QString type,
                                     std::optional<QString> reason) const;
    QCoro::Task<QList<ProductBarcode>> getBarcodes(QString productId) const;
    QCoro::Task<ProductBarcode> addBarcode(QString productId, NewBarcode barcode) const;
    QCoro::Task<ProductBarcode> updateBarcode(QString productId, QString barcodeId,
                                              JsonObject fields) const;
    QCoro::Task<> removeBarcode(QString productId, QString barcodeId) const;
    // Asked a second time, at once, after any failure of the first attempt (no answer, a refusal,
    // an unreadable answer): the second attempt's answer or failure is the result.
    QCoro::Task<BarcodeLookupResult> lookupBarcode(QString code) const;

private:
    static QCoro::Task<BarcodeLookupResult> lookupOnce(ApiClient *client, QString path);

    ApiClient *_client;
};

} // namespace corvanta
