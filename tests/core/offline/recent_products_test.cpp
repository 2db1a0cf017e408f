#include "core/offline/recent_products.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using namespace corvanta;

namespace {

using Time = RecentProducts::Time;
using Item = RecentProducts::Item;

Instant secondsIn(int seconds)
{
    return Instant(std::chrono::seconds(1'700'000'000 + seconds));
}

// The products of a pool by number, and the order a list of theirs must start with.
struct Shelf
{
    std::map<quint32, RecentProducts::Document> documents;

    std::vector<Item> ordered(Time time, bool looseOnly) const
    {
        std::vector<Item> items;
        for (const auto &[number, document] : documents) {
            if (!looseOnly || document.looseGood)
                items.push_back(
                    {time == Time::updated ? document.updatedAt : document.createdAt, number});
        }
        std::sort(items.begin(), items.end(), RecentProducts::before);
        return items;
    }
};

std::vector<quint32> numbers(const std::vector<Item> &items)
{
    std::vector<quint32> out;
    for (const Item &item : items)
        out.push_back(item.number);
    return out;
}

} // namespace

// Products leave and arrive at random, many with equal times: every list stays the start of its
// order, never shorter than its least while the pool has more, and the whole pool is walked only
// when a list fell below that least.
TEST(RecentProducts, ChangedListsStayTheStartOfTheirOrderAndRefillRarely)
{
    std::mt19937 random(45);
    Shelf shelf;
    RecentProducts recent;
    quint32 next = 0;
    const auto make = [&] {
        RecentProducts::Document document{next++, secondsIn(int(random() % 400)),
                                          secondsIn(int(random() % 50)), random() % 3 == 0};
        return document;
    };
    for (int i = 0; i < 3000; ++i) {
        const RecentProducts::Document document = make();
        shelf.documents[document.number] = document;
        recent.add(document);
    }
    recent.finish();

    int refills = 0;
    const RecentProducts::Refill refill = [&](Time time, bool looseOnly, const Item &bound,
                                              qsizetype wanted) {
        ++refills;
        std::vector<Item> more;
        for (const Item &item : shelf.ordered(time, looseOnly)) {
            if (RecentProducts::before(bound, item) && qsizetype(more.size()) < wanted)
                more.push_back(item);
        }
        return more;
    };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        std::vector<RecentProducts::Document> left;
        std::vector<RecentProducts::Document> arrived;
        // Most departures from the front of the order by update, where the lists are.
        const std::vector<Item> front = shelf.ordered(Time::updated, false);
        for (int i = 0; i < 4 && !front.empty(); ++i) {
            const quint32 number = front[random() % std::min<size_t>(front.size(), 300)].number;
            if (shelf.documents.contains(number)) {
                left.push_back(shelf.documents[number]);
                shelf.documents.erase(number);
            }
        }
        if (round % 5 == 0) {
            arrived.push_back(make());
            shelf.documents[arrived.back().number] = arrived.back();
        }
        const int refillsBefore = refills;
        const RecentProducts held = recent;
        recent = recent.changed(left, arrived, refill);
        for (const Time time : {Time::updated, Time::created}) {
            for (const bool looseOnly : {false, true}) {
                const RecentProducts::List &list = recent.list(time, looseOnly);
                const std::vector<Item> whole = shelf.ordered(time, looseOnly);
                const qsizetype size = qsizetype(list.items.size());
                EXPECT_EQ(numbers(list.items),
                          numbers(std::vector<Item>(whole.begin(), whole.begin() + size)));
                EXPECT_EQ(list.complete, size == qsizetype(whole.size()));
                EXPECT_LE(size, RecentProducts::kKept);
                EXPECT_TRUE(list.complete || size >= RecentProducts::kLeast) << size;
            }
        }
        // A walk only for a list that would have fallen below its least.
        if (refills > refillsBefore) {
            bool fell = false;
            for (const Time time : {Time::updated, Time::created}) {
                for (const bool looseOnly : {false, true}) {
                    const RecentProducts::List &before = held.list(time, looseOnly);
                    fell = fell || (!before.complete &&
                                    qsizetype(before.items.size()) - qsizetype(left.size()) <
                                        RecentProducts::kLeast);
                }
            }
            EXPECT_TRUE(fell);
        }
    }
    // Hundreds of departures from the lists, and a walk for only a few of them.
    EXPECT_GT(refills, 0);
    EXPECT_LT(refills, 40);
}
