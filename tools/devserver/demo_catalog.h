#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

namespace corvanta::fake {

class FakeBackend;

// The demo shop's catalogue as the server keeps it: products (each with its "storeId"), their
// barcodes and the ids of deleted products. Writes stamp the product with a later "updatedAt", so
// the change feed hands them to every device. Handlers run on the server's threads: take `mutex`
// around every use.
struct DemoCatalog
{
    QMutex mutex;
    QJsonArray products;
    // Product id -> its barcode records (the product's own barcode is the first, primary one).
    QHash<QString, QJsonArray> barcodes;
    // Store id -> deleted product id -> when.
    QHash<QString, QHash<QString, QString>> deleted;
    qint64 writes = 0;
    qint64 generated = 0;

    explicit DemoCatalog(QJsonArray initial);
    // The index of the store's product, or -1.
    int indexOf(const QString &storeId, const QString &id) const;
    // The store's product whose barcode, or one of whose barcode records, equals the code ignoring
    // case.
    std::optional<QJsonObject> byBarcode(const QString &storeId, const QString &code) const;
    bool codeInUse(const QString &storeId, const QString &code) const;
    // A time later than every earlier one, for "updatedAt".
    QString nextStamp();
    // Moves the store's stock by each line's "quantity" ("productId" names the product) times
    // `sign`: -1 for a sale, +1 for a voided one.
    void moveStock(const QString &storeId, const QJsonArray &lines, int sign);
    // Everything the catalogue holds, and the same put back; each takes `mutex` itself.
    QJsonObject state();
    void restore(const QJsonObject &saved);
};

// The catalogue routes of the demo shop: the product list with search, stock filter and paging,
// one product, create, update, delete, stock adjustments, barcodes (list, add, edit, remove, the
// lookup of a scanned code, the shop's own codes), the change feed and the event stream, which
// rings after every write. A request answers for the store it names in "x-store-id".
void installDemoCatalog(FakeBackend &backend, const std::shared_ptr<DemoCatalog> &catalog);

} // namespace corvanta::fake
