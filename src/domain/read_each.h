#pragma once

#include "domain/json.h"

#include <QList>

namespace corvanta {

// Reads every object of a list with the record's own reader, in order.
template <typename Record>
QList<Record> readEach(const QList<JsonObject> &objects)
{
    QList<Record> records;
    records.reserve(objects.size());
    for (const JsonObject &object : objects)
        records.append(Record::fromJson(object));
    return records;
}

} // namespace corvanta
