#pragma once

#include "domain/instant.h"

#include <array>
#include <functional>
#include <vector>

namespace corvanta {

// The products of a pool most recently updated, and most recently created, newest first and at
// equal times in the pool's order, of all products and of loose goods alone: the start of an order
// by time, read without going through the catalogue. Products carry numbers that follow the pool's
// order.
class RecentProducts
{
public:
    // The products kept in each list. A list cut short that changes keeps at least kLeast: it is
    // filled up again from the whole pool only once it falls below that, so that a walk of a large
    // pool is made once in a few hundred departures rather than at each.
    static constexpr qsizetype kKept = 512;
    static constexpr qsizetype kLeast = 256;
    enum class Time { updated, created };
    struct Item
    {
        Instant at;
        quint32 number = 0;
    };
    struct List
    {
        std::vector<Item> items;
        // Every product of the pool (of its kind) is in the list; else the first of them are, at
        // least kLeast.
        bool complete = true;
    };
    struct Document
    {
        quint32 number = 0;
        Instant updatedAt;
        Instant createdAt;
        bool looseGood = false;
    };
    // The first `wanted` products after `bound` in the list's order, found in the whole pool.
    using Refill = std::function<std::vector<Item>(Time time, bool looseOnly, const Item &bound,
                                                   qsizetype wanted)>;

    // Whether `a` comes before `b`: newer, or as new and first in the pool's order.
    static bool before(const Item &a, const Item &b)
    {
        return a.at != b.at ? a.at > b.at : a.number < b.number;
    }

    // Products are added in any order; finish() puts each list in order.
    void add(const Document &document);
    void finish();
    // The parts in one, each made with finish().
    static RecentProducts joined(const std::vector<RecentProducts> &parts);
    // Products that went (as they were) and that came; a product that changed in place is in both.
    RecentProducts changed(const std::vector<Document> &left, const std::vector<Document> &arrived,
                           const Refill &refill) const;

    const List &list(Time time, bool looseOnly) const { return _lists[index(time, looseOnly)]; }

private:
    static size_t index(Time time, bool looseOnly)
    {
        return size_t(time == Time::created) * 2 + size_t(looseOnly);
    }

    std::array<List, 4> _lists;
};

} // namespace corvanta
