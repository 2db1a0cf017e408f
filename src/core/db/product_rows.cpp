#include "core/db/product_rows.h"

#include "core/db/db_connection.h"
#include "core/db/json_text.h"

#include <QSqlQuery>

namespace corvanta::product_rows {

namespace {

const QString kInsert = QStringLiteral("INSERT INTO product_cache_item "
                                       "(store_id, seq, product_id, payload_json) "
                                       "VALUES (?, ?, ?, ?)");
// A row that keeps its id is rewritten in place: its entry in the id index stays as it is, where a
// replace would delete and insert it again and so dirty the index's pages too.
const QString kUpdate = QStringLiteral("UPDATE product_cache_item SET payload_json = ? "
                                       "WHERE store_id = ? AND seq = ?");
const QString kDelete =
    QStringLiteral("DELETE FROM product_cache_item WHERE store_id = ? AND seq = ?");

QVariant idValue(const JsonObject &product)
{
    const auto id = idOf(product);
    return id ? QVariant(*id) : QVariant(QMetaType::fromType<QString>());
}

void insertRow(DbConnection &connection, const QString &storeId, qint64 seq,
               const JsonObject &product)
{
    connection.write(DbTable::productCache, kInsert,
                     {storeId, seq, idValue(product), jsonText(product)});
}

// Puts the product in place of the row at `seq`, which is stored with the id `heldId`.
void rewriteRow(DbConnection &connection, const QString &storeId, qint64 seq, const QString &heldId,
                const JsonObject &product)
{
    if (idOf(product) == heldId) {
        connection.write(DbTable::productCache, kUpdate, {jsonText(product), storeId, seq});
        return;
    }
    connection.write(DbTable::productCache, kDelete, {storeId, seq});
    insertRow(connection, storeId, seq, product);
}

// The rows stored with that id, in stored order, with their texts when `withTexts`.
QList<StoredProduct> withId(DbConnection &connection, const QString &storeId, const QString &id,
                            bool withTexts = false)
{
    const QString columns =
        withTexts ? QStringLiteral("seq, payload_json") : QStringLiteral("seq, NULL");
    return connection.select(
        QStringLiteral("SELECT ") + columns +
            QStringLiteral(" FROM product_cache_item "
                           "WHERE store_id = ? AND product_id = ? "
                           "ORDER BY seq"),
        {storeId, id}, [](const QSqlQuery &q) {
            return StoredProduct{q.value(0).toLongLong(), q.value(1).toString()};
        });
}

qint64 nextSeq(DbConnection &connection, const QString &storeId)
{
    return connection
        .select(QStringLiteral("SELECT COALESCE(MAX(seq) + 1, 0) FROM product_cache_item "
                               "WHERE store_id = ?"),
                {storeId}, [](const QSqlQuery &q) { return q.value(0).toLongLong(); })
        .value(0);
}

QList<ProductRowChange> deleteRows(DbConnection &connection, const QString &storeId,
                                   const QList<StoredProduct> &rows)
{
    QList<ProductRowChange> changes;
    for (const StoredProduct &row : rows) {
        connection.write(DbTable::productCache, kDelete, {storeId, row.seq});
        changes.append({row.seq, std::nullopt});
    }
    return changes;
}

} // namespace

std::optional<QString> idOf(const JsonObject &product)
{
    const JsonValue id = product.value(QLatin1String("id"));
    if (!id.isString())
        return std::nullopt;
    return id.toString();
}

void readParts(DbConnection &connection, const QString &storeId, qsizetype partSize,
               const std::function<void(StoredTexts)> &take)
{
    // A file in UTF-8 (as SQLite makes them) hands its text over as it is; any other is converted.
    const bool utf8 = connection
                          .select(QStringLiteral("PRAGMA encoding"), {},
                                  [](const QSqlQuery &q) { return q.value(0).toString(); })
                          .value(0) == u"UTF-8";
    const QString payload =
        utf8 ? QStringLiteral("CAST(payload_json AS BLOB)") : QStringLiteral("payload_json");
    StoredTexts part;
    connection.forEachRow(
        QStringLiteral("SELECT seq, ") + payload +
            QStringLiteral(" FROM product_cache_item WHERE store_id = ? ORDER BY seq"),
        {storeId}, [&](const QSqlQuery &q) {
            const QVariant text = q.value(1);
            part.append(q.value(0).toLongLong(),
                        utf8 ? text.toByteArray() : text.toString().toUtf8());
            if (part.size() == partSize)
                take(std::exchange(part, {}));
        });
    if (part.size() > 0)
        take(std::move(part));
}

QList<StoredProduct> all(DbConnection &connection, const QString &storeId)
{
    return connection.select(
        QStringLiteral("SELECT seq, payload_json FROM product_cache_item WHERE store_id = ? "
                       "ORDER BY seq"),
        {storeId}, [](const QSqlQuery &q) {
            return StoredProduct{q.value(0).toLongLong(), q.value(1).toString()};
        });
}

QList<StoredProduct> firstWithIds(DbConnection &connection, const QString &storeId,
                                  const QStringList &ids)
{
    QList<StoredProduct> found;
    for (const QString &id : ids) {
        const QList<StoredProduct> rows = withId(connection, storeId, id, true);
        if (!rows.isEmpty())
            found.append(rows.first());
    }
    return found;
}

void replaceAll(DbConnection &connection, const QString &storeId, const QList<JsonObject> &products)
{
    connection.write(DbTable::productCache,
                     QStringLiteral("DELETE FROM product_cache_item WHERE store_id = ?"),
                     {storeId});
    for (qsizetype seq = 0; seq < products.size(); ++seq)
        insertRow(connection, storeId, seq, products.at(seq));
}

QList<ProductRowChange> put(DbConnection &connection, const QString &storeId,
                            const JsonObject &product, bool dropDuplicates)
{
    const auto id = idOf(product);
    if (!id)
        return {};
    QList<StoredProduct> rows = withId(connection, storeId, *id);
    qint64 seq = 0;
    if (rows.isEmpty()) {
        seq = nextSeq(connection, storeId);
        insertRow(connection, storeId, seq, product);
    } else {
        seq = rows.takeFirst().seq;
        rewriteRow(connection, storeId, seq, *id, product);
    }
    QList<ProductRowChange> changes{{seq, product}};
    if (dropDuplicates)
        changes.append(deleteRows(connection, storeId, rows));
    return changes;
}

QList<ProductRowChange> remove(DbConnection &connection, const QString &storeId,
                               const QString &productId)
{
    return deleteRows(connection, storeId, withId(connection, storeId, productId));
}

QList<ProductRowChange> removeWithoutId(DbConnection &connection, const QString &storeId)
{
    const auto rows =
        connection.select(QStringLiteral("SELECT seq FROM product_cache_item "
                                         "WHERE store_id = ? AND product_id IS NULL ORDER BY seq"),
                          {storeId}, [](const QSqlQuery &q) {
                              return StoredProduct{q.value(0).toLongLong(), {}};
                          });
    return deleteRows(connection, storeId, rows);
}

QList<ProductRowChange> edit(DbConnection &connection, const QString &storeId,
                             const QString &productId,
                             const std::function<void(JsonObject &)> &change)
{
    QList<ProductRowChange> changes;
    for (const StoredProduct &row : withId(connection, storeId, productId, true)) {
        JsonObject product = parseJson(row.json.toUtf8()).toMap();
        change(product);
        rewriteRow(connection, storeId, row.seq, productId, product);
        changes.append({row.seq, product});
    }
    return changes;
}

} // namespace corvanta::product_rows
