#pragma once

#include "domain/barcode_records.h"
#include "domain/product.h"

#include <QStringList>

namespace corvanta::test {

// The ids of a result, in order: what catalogue tests compare.
template <typename Record>
QStringList idsOf(const QList<Record> &records)
{
    QStringList ids;
    for (const Record &record : records)
        ids.append(record.id);
    return ids;
}

} // namespace corvanta::test
