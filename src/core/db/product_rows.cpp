#include "core/db/product_rows.h"

#include "core/db/db_connection.h"
#include "core/db/json_text.h"

#include <QHash>
#include <QSqlQuery>

#include <bit>

namespace corvanta::product_rows {

namespace {

const QString kInsert = QStringLiteral("INSERT INTO product_cache_item "
                                       "(store_id, seq, product_id, payload_json) "
                                       "VALUES (?, ?, ?, CAST(? AS TEXT))");
// A row that keeps its id is rewritten in place: its entry in the id index stays as it is, where a
// replace would delete and insert it again and so dirty the index's pages too.
const QString kUpdate =
    QStringLiteral("UPDATE product_cache_item SET payload_json = CAST(? AS TEXT) "
                   "WHERE store_id = ? AND seq = ?");
const QString kDelete =
    QStringLiteral("DELETE FROM product_cache_item WHERE store_id = ? AND seq = ?");
const QString kUpdateRow =
    QStringLiteral("UPDATE product_cache_item SET payload_json = CAST(? AS TEXT) WHERE rowid = ?");
// Ids a look-up of placesOf() asks for at most.
constexpr qsizetype kIdsPerStatement = 256;

QVariant idValue(const JsonObject &product)
{
    const auto id = idOf(product);
    return id ? QVariant(*id) : QVariant(QMetaType::fromType<QString>());
}

// The product's stored text, as its parameter in the statements above: `text`, the product's as
// toJsonBytes writes it, when the caller has it, else written here.
QVariant textOf(DbConnection &connection, const JsonObject &product, const QByteArray &text = {})
{
    return connection.utf8Text(text.isEmpty() ? toJsonBytes(product) : text);
}

void insertRow(DbConnection &connection, const QString &storeId, qint64 seq,
               const JsonObject &product, const QVariant &id, const QByteArray &text = {})
{
    connection.write(DbTable::productCache, kInsert,
                     {storeId, seq, id, textOf(connection, product, text)});
}

void insertRow(DbConnection &connection, const QString &storeId, qint64 seq,
               const JsonObject &product)
{
    insertRow(connection, storeId, seq, product, idValue(product));
}

// Puts the product in place of the row at `seq`, which is stored with the id `heldId`.
void rewriteRow(DbConnection &connection, const QString &storeId, qint64 seq, const QString &heldId,
                const JsonObject &product)
{
    if (idOf(product) == heldId) {
        connection.write(DbTable::productCache, kUpdate,
                         {textOf(connection, product), storeId, seq});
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

// Where a stored product is: its place in stored order, and the row that holds it.
struct RowPlace
{
    qint64 seq = 0;
    qint64 rowid = 0;
};

// The rows stored with each of the ids, in stored order, from the id index alone, a few hundred ids
// a statement.
QHash<QString, QList<RowPlace>> placesOf(DbConnection &connection, const QString &storeId,
                                         const QStringList &ids)
{
    QHash<QString, QList<RowPlace>> places;
    for (qsizetype from = 0; from < ids.size(); from += kIdsPerStatement) {
        const QStringList part = ids.mid(from, kIdsPerStatement);
        // Padded to a power of two, so that few statements are ever prepared; a null id matches
        // no row.
        const qsizetype marks = qsizetype(std::bit_ceil(size_t(part.size())));
        QVariantList values{storeId};
        for (const QString &id : part)
            values << id;
        while (values.size() <= marks)
            values << QVariant(QMetaType::fromType<QString>());
        const QString sql = QStringLiteral("SELECT product_id, seq, rowid FROM product_cache_item "
                                           "WHERE store_id = ? AND product_id IN (") +
                            QStringList(marks, QStringLiteral("?")).join(u',') +
                            QStringLiteral(") ORDER BY product_id, seq");
        connection.forEachRow(sql, values, [&places](const QSqlQuery &q) {
            places[q.value(0).toString()].append(
                {q.value(1).toLongLong(), q.value(2).toLongLong()});
        });
    }
    return places;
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
                                   const QList<qint64> &seqs)
{
    QList<ProductRowChange> changes;
    for (const qint64 seq : seqs) {
        connection.write(DbTable::productCache, kDelete, {storeId, seq});
        changes.append({seq, std::nullopt});
    }
    return changes;
}

// Puts the product, whose text is `text` if not empty, in place of the first of `rows`, those of
// its id in stored order, dropping the others when `dropOthers`; with none, at `next` (read when
// first needed), which moves on.
QList<ProductRowChange> place(DbConnection &connection, const QString &storeId, const QString &id,
                              const JsonObject &product, const QByteArray &text,
                              QList<RowPlace> rows, bool dropOthers, std::optional<qint64> &next)
{
    if (rows.isEmpty()) {
        if (!next)
            next = nextSeq(connection, storeId);
        insertRow(connection, storeId, *next, product, id, text);
        return {{(*next)++, product}};
    }
    // Rewritten in place, found by its row: the row keeps its id, so no index changes.
    const RowPlace first = rows.takeFirst();
    connection.write(DbTable::productCache, kUpdateRow,
                     {textOf(connection, product, text), first.rowid});
    QList<ProductRowChange> changes{{first.seq, product}};
    if (dropOthers) {
        QList<qint64> others;
        for (const RowPlace &other : std::as_const(rows))
            others.append(other.seq);
        changes.append(deleteRows(connection, storeId, others));
    }
    return changes;
}

QList<ProductRowChange> deleteRows(DbConnection &connection, const QString &storeId,
                                   const QList<StoredProduct> &rows)
{
    QList<qint64> seqs;
    for (const StoredProduct &row : rows)
        seqs.append(row.seq);
    return deleteRows(connection, storeId, seqs);
}

qint64 readSeq(const QSqlQuery &query)
{
    return query.value(0).toLongLong();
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
               const std::function<StoredTexts(StoredTexts)> &take)
{
    // A file in UTF-8 (as SQLite makes them) hands its text over as it is; any other is converted.
    const bool utf8 = connection.storesUtf8();
    const QString payload =
        utf8 ? QStringLiteral("CAST(payload_json AS BLOB)") : QStringLiteral("payload_json");
    StoredTexts part;
    // Parts of a catalogue take about as much text each: the next is made at the size of the last,
    // where growing it would copy it several times over.
    qsizetype lastText = 0;
    connection.forEachRow(
        QStringLiteral("SELECT seq, ") + payload +
            QStringLiteral(" FROM product_cache_item WHERE store_id = ? ORDER BY seq"),
        {storeId}, [&](const QSqlQuery &q) {
            if (part.size() == 0) {
                part.seqs.reserve(partSize);
                part.ends.reserve(partSize);
                part.text.reserve(lastText + lastText / 8);
            }
            const QVariant text = q.value(1);
            part.append(q.value(0).toLongLong(),
                        utf8 ? text.toByteArray() : text.toString().toUtf8());
            if (part.size() == partSize) {
                lastText = part.text.size();
                part = take(std::move(part));
            }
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
                            const JsonObject &product)
{
    const auto id = idOf(product);
    if (!id)
        return {};
    std::optional<qint64> next;
    return place(connection, storeId, *id, product, {},
                 placesOf(connection, storeId, {*id}).value(*id), false, next);
}

QList<ProductRowChange> putAll(DbConnection &connection, const QString &storeId,
                               const QList<JsonObject> &products, const QList<QByteArray> &texts)
{
    const bool withTexts = texts.size() == products.size();
    // Each id once, where it first came, with the place of the last product given for it.
    QStringList ids;
    QHash<QString, qsizetype> latest;
    for (qsizetype at = 0; at < products.size(); ++at) {
        if (const auto id = idOf(products.at(at))) {
            if (!latest.contains(*id))
                ids.append(*id);
            latest.insert(*id, at);
        }
    }
    const QHash<QString, QList<RowPlace>> stored = placesOf(connection, storeId, ids);
    QList<ProductRowChange> changes;
    std::optional<qint64> next;
    for (const QString &id : std::as_const(ids)) {
        const qsizetype at = latest.value(id);
        changes.append(place(connection, storeId, id, products.at(at),
                             withTexts ? texts.at(at) : QByteArray(), stored.value(id), true,
                             next));
    }
    return changes;
}

QList<ProductRowChange> remove(DbConnection &connection, const QString &storeId,
                               const QString &productId)
{
    return deleteRows(connection, storeId, withId(connection, storeId, productId));
}

QList<ProductRowChange> removeWithoutId(DbConnection &connection, const QString &storeId)
{
    const QList<qint64> seqs =
        connection.select(QStringLiteral("SELECT seq FROM product_cache_item "
                                         "WHERE store_id = ? AND product_id IS NULL ORDER BY seq"),
                          {storeId}, readSeq);
    return deleteRows(connection, storeId, seqs);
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
