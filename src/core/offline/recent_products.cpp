/*
 * Keeps the start of four time orders of a pool: by update or by creation, over all products or
 * loose goods alone. While products are added each list is a bounded heap; finishing turns the
 * heaps into sorted lists, and joining or changing expects sorted lists, so finishing has to come
 * first. The complete flag of a list records whether anything was left out, and a change relies on
 * it to decide which arrivals can be placed and when to ask the caller for more.
 */
#include "core/offline/recent_products.h"

#include <algorithm>

namespace corvanta {

namespace {

using Item = RecentProducts::Item;
using Time = RecentProducts::Time;

Item itemOf(const RecentProducts::Document &document, Time time)
{
    return {time == Time::updated ? document.updatedAt : document.createdAt, document.number};
}

void sortAndTrim(RecentProducts::List &list)
{
    std::sort(list.items.begin(), list.items.end(), RecentProducts::before);
    if (qsizetype(list.items.size()) > RecentProducts::kKept) {
        list.items.resize(size_t(RecentProducts::kKept));
        list.complete = false;
    }
}

} // namespace

void RecentProducts::add(const Document &document)
{
    for (const Time time : {Time::updated, Time::created}) {
        for (const bool looseOnly : {false, true}) {
            if (looseOnly && !document.looseGood)
                continue;
            // A heap of the first kKept so far, the last of them on top.
            List &list = _lists[index(time, looseOnly)];
            const Item item = itemOf(document, time);
            if (qsizetype(list.items.size()) < kKept) {
                list.items.push_back(item);
                std::push_heap(list.items.begin(), list.items.end(), before);
                continue;
            }
            // One product is now left out whichever of the two loses, so the list is cut even when
            // this one does not enter.
            list.complete = false;
            if (before(item, list.items.front())) {
                std::pop_heap(list.items.begin(), list.items.end(), before);
                list.items.back() = item;
                std::push_heap(list.items.begin(), list.items.end(), before);
            }
        }
    }
}

void RecentProducts::finish()
{
    for (List &list : _lists)
        std::sort_heap(list.items.begin(), list.items.end(), before);
}

// Trimming the merged lists is exact because a part cut short by add() is full: whatever it left
// out comes after its own kKept items, and so after the first kKept of the whole.
RecentProducts RecentProducts::joined(const std::vector<RecentProducts> &parts)
{
    RecentProducts whole;
    for (size_t i = 0; i < whole._lists.size(); ++i) {
        List &list = whole._lists[i];
        for (const RecentProducts &part : parts) {
            const List &theirs = part._lists[i];
            list.items.insert(list.items.end(), theirs.items.cbegin(), theirs.items.cend());
            list.complete = list.complete && theirs.complete;
        }
        sortAndTrim(list);
    }
    return whole;
}

RecentProducts RecentProducts::changed(const std::vector<Document> &left,
                                       const std::vector<Document> &arrived,
                                       const Refill &refill) const
{
    if (left.empty() && arrived.empty())
        return *this;
    RecentProducts next = *this;
    for (const Time time : {Time::updated, Time::created}) {
        for (const bool looseOnly : {false, true}) {
            List &list = next._lists[index(time, looseOnly)];
            std::vector<quint32> out;
            for (const Document &document : left) {
                if (!looseOnly || document.looseGood)
                    out.push_back(document.number);
            }
            std::sort(out.begin(), out.end());
            // A list cut short holds the products up to its last one: later ones are not known
            // here.
            const bool cut = !list.complete;
            // Taken before the departures are erased, so that the limit of what was known stands
            // even when the last product itself leaves.
            const Item bound = cut ? list.items.back() : Item{};
            std::erase_if(list.items, [&out](const Item &item) {
                return std::binary_search(out.cbegin(), out.cend(), item.number);
            });
            for (const Document &document : arrived) {
                const Item item = itemOf(document, time);
                // Past the bound, products not held here could come before this one, so it is left
                // to a refill.
                if ((looseOnly && !document.looseGood) || (cut && before(bound, item)))
                    continue;
                list.items.insert(
                    std::lower_bound(list.items.begin(), list.items.end(), item, before), item);
            }
            // The refill has to see the pool after the change, since arrivals past the bound were
            // skipped above. With 255 items left it is asked for 257: if it finds 257 the list
            // stays cut, if it finds 100 the list is complete at 355.
            if (cut && qsizetype(list.items.size()) < kLeast) {
                const qsizetype wanted = kKept - qsizetype(list.items.size());
                const std::vector<Item> more = refill(time, looseOnly, bound, wanted);
                list.items.insert(list.items.end(), more.cbegin(), more.cend());
                list.complete = qsizetype(more.size()) < wanted;
            }
            if (qsizetype(list.items.size()) > kKept) {
                list.items.resize(size_t(kKept));
                list.complete = false;
            }
        }
    }
    return next;
}

} // namespace corvanta
