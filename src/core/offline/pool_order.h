#pragma once

#include <QStringView>

#include <vector>

namespace corvanta {

// A product on its way into a pool's order.
struct PoolOrderItem
{
    QStringView name;
    QStringView id;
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
