#pragma once

#include <QStringView>

#include <vector>

namespace corvanta {

struct PoolEntry;

// A product on its way into a pool's order.
struct PoolOrderItem
{
    // The entry's name, kept beside it: the sort reads the entry itself only for names alike.
    QStringView name;
    PoolEntry *entry = nullptr;
    qsizetype storedPlace = 0;
    // Four characters of the name, read once per item at each depth the sort reaches.
    quint64 chunk = 0;
};

// Sorts by name, then id, each by its UTF-16 code units as a case-sensitive QString::compare
// orders them, then by stored place; on all processors. Names are read four characters at a time
// and only as deep as their neighbours agree: a large catalogue's names share long beginnings,
// and a comparison that reads two names lands twice in memory far away.
void sortIntoPoolOrder(std::vector<PoolOrderItem> &items);

} // namespace corvanta
