#pragma once

#include "domain/json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// One stored product of a store's catalogue: its place in stored order and its JSON text.
struct StoredProduct
{
    qint64 seq = 0;
    QString json;

    friend bool operator==(const StoredProduct &, const StoredProduct &) = default;
};

// Stored products of a store in stored order, as their UTF-8 texts one after the other: the texts
// of a few thousand products in one allocation instead of one each.
struct StoredTexts
{
    QList<qint64> seqs;
    QByteArray text;
    // Where each product's text ends in `text`; the next one's begins there.
    QList<qsizetype> ends;

    qsizetype size() const { return seqs.size(); }
    QByteArrayView at(qsizetype i) const
    {
        const qsizetype begin = i == 0 ? 0 : ends.at(i - 1);
        return QByteArrayView(text).sliced(begin, ends.at(i) - begin);
    }
    void append(qint64 seq, QByteArrayView json)
    {
        seqs.append(seq);
        text.append(json);
        ends.append(text.size());
    }
    // Empty, keeping its memory for the next texts.
    void clear()
    {
        seqs.clear();
        text.truncate(0);
        ends.clear();
    }
};

// A row of the catalogue that a write changed.
struct ProductRowChange
{
    qint64 seq = 0;
    // The row's product after the write; none when the row was deleted.
    std::optional<JsonObject> product;
};

// What one write of the product cache did, so that a decoded copy can follow it without reading
// the catalogue again.
struct ProductCacheEdit
{
    enum class Kind {
        // Nothing was written (a failed or empty write, a delta from another cursor).
        nothing,
        // Only `changes` of `storeId`, in the order made.
        rows,
        // Stores were replaced or cleared as a whole.
        whole,
    };

    Kind kind = Kind::whole;
    QString storeId;
    QList<ProductRowChange> changes;
};

} // namespace corvanta
