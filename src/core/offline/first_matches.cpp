/*
 * Keeps, per character, a page of the lowest-numbered products that hold it. A build runs add()
 * for each product, then finish(), and joined() merges such parts; changed() instead derives a new
 * set from a finished one, leaving the old as it was. A page marked incomplete is always full, and
 * the bounds in changed() rest on that. Where removals leave such a page short, the refill
 * callback supplies the holders that follow its old end.
 */
#include "core/offline/first_matches.h"

#include <QVarLengthArray>

#include <algorithm>
#include <limits>

namespace corvanta {

namespace {

// Visits each character of the fields once.
template <typename Visit>
void forEachCharacter(const FirstMatches::Fields &fields, Visit visit)
{
    // Seen characters are shared by all the fields, so a product enters a page at most once. ASCII
    // codes take one bit of 128: "a" is 97, so word 1, bit 33.
    std::array<quint64, 2> ascii{};
    QVarLengthArray<char16_t, 16> others;
    for (const LowerText &field : fields) {
        for (qsizetype i = 0; i < field.size(); ++i) {
            const char16_t code = field.at(i).unicode();
            if (code < 128) {
                quint64 &word = ascii[code >> 6];
                const quint64 bit = quint64(1) << (code & 63);
                if (word & bit)
                    continue;
                word |= bit;
            } else if (std::find(others.cbegin(), others.cend(), code) != others.cend()) {
                continue;
            } else {
                others.append(code);
            }
            visit(code);
        }
    }
}

} // namespace

FirstMatches::Page &FirstMatches::pageOf(char16_t character)
{
    // Looking up a missing non-ASCII character inserts an empty page for it.
    return character < _ascii.size() ? _ascii[character] : _others[character];
}

template <typename Visit>
void FirstMatches::forEachPage(Visit visit) const
{
    for (size_t code = 0; code < _ascii.size(); ++code) {
        if (!_ascii[code].holders.empty())
            visit(char16_t(code), _ascii[code]);
    }
    for (auto it = _others.cbegin(); it != _others.cend(); ++it)
        visit(it.key(), *it);
}

qsizetype FirstMatches::Moves::operator()(qsizetype position) const
{
    // Arrivals before the product move it on; products that went before it move it back.
    const auto arrived = std::upper_bound(arrivedBefore.cbegin(), arrivedBefore.cend(), position);
    // An arrival at the product's own position counts, a departure there does not. With
    // arrivedBefore {2} and left {0}, position 2 becomes 2 + 1 - 1 = 2.
    const auto went = std::lower_bound(left.cbegin(), left.cend(), position);
    return position + (arrived - arrivedBefore.cbegin()) - (went - left.cbegin());
}

void FirstMatches::add(const Document &document)
{
    // While a part is made, each page is a heap with its last number on top: a holder that comes
    // before it takes its place.
    forEachCharacter(document.fields, [&](char16_t character) {
        std::vector<Holder> &holders = pageOf(character).holders;
        if (qsizetype(holders.size()) < kPage) {
            holders.push_back(document.holder);
            std::push_heap(holders.begin(), holders.end());
            return;
        }
        // Whichever holder loses out, the newcomer or the one it displaces, now lies outside the
        // page.
        pageOf(character).complete = false;
        if (document.holder < holders.front()) {
            std::pop_heap(holders.begin(), holders.end());
            holders.back() = document.holder;
            std::push_heap(holders.begin(), holders.end());
        }
    });
}

void FirstMatches::finish()
{
    // Needs the heap order that add() keeps, and leaves the numbers increasing, as merging and
    // find() callers expect.
    for (Page &page : _ascii)
        std::sort_heap(page.holders.begin(), page.holders.end());
    for (Page &page : _others)
        std::sort_heap(page.holders.begin(), page.holders.end());
}

FirstMatches FirstMatches::joined(std::vector<FirstMatches> parts)
{
    FirstMatches whole;
    for (const FirstMatches &part : parts) {
        part.forEachPage([&whole](char16_t character, const Page &theirs) {
            Page &page = whole.pageOf(character);
            std::vector<Holder> holders;
            holders.reserve(page.holders.size() + theirs.holders.size());
            std::merge(page.holders.cbegin(), page.holders.cend(), theirs.holders.cbegin(),
                       theirs.holders.cend(), std::back_inserter(holders));
            // Complete pages of 60 and 40 join into a complete page of 100; 60 and 41 lose one
            // holder and the flag.
            page.complete = page.complete && theirs.complete && qsizetype(holders.size()) <= kPage;
            holders.resize(std::min(holders.size(), size_t(kPage)));
            page.holders = std::move(holders);
        });
    }
    return whole;
}

FirstMatches FirstMatches::changed(const std::vector<Document> &left,
                                   const std::vector<Document> &arrived, const Refill &refill,
                                   const Moves &moves) const
{
    struct Edit
    {
        std::vector<Holder> out;
        std::vector<Holder> in;
    };
    QHash<char16_t, Edit> edits;
    for (const Document &document : left)
        forEachCharacter(document.fields,
                         [&](char16_t c) { edits[c].out.push_back(document.holder); });
    for (const Document &document : arrived)
        forEachCharacter(document.fields,
                         [&](char16_t c) { edits[c].in.push_back(document.holder); });

    FirstMatches next = *this;
    // Old holders move before arrivals are merged in, because arrivals already carry positions
    // after the change.
    if (!moves.isEmpty()) {
        // A product that went leaves its page below, whatever position this gives it.
        const auto move = [&moves](Page &page) {
            for (Holder &holder : page.holders)
                holder.position = moves(holder.position);
        };
        for (Page &page : next._ascii)
            move(page);
        for (Page &page : next._others)
            move(page);
    }
    // Pages left short of holders they had past their end are refilled together.
    std::vector<Want> wants;
    for (auto it = edits.begin(); it != edits.end(); ++it) {
        std::sort(it->out.begin(), it->out.end());
        std::sort(it->in.begin(), it->in.end());
        Page &page = next.pageOf(it.key());
        // A full page holds the holders up to its last one: holders after it are not known here.
        const Holder bound{
            page.complete ? std::numeric_limits<qint64>::max() : page.holders.back().number, 0};
        std::vector<Holder> kept;
        kept.reserve(page.holders.size() + it->in.size());
        // Holders compare by number alone, so old positions in `out` do not matter. A product in
        // both lists is removed here and merged back with its new position.
        std::set_difference(page.holders.cbegin(), page.holders.cend(), it->out.cbegin(),
                            it->out.cend(), std::back_inserter(kept));
        const auto inBound = std::upper_bound(it->in.cbegin(), it->in.cend(), bound);
        std::vector<Holder> holders;
        holders.reserve(kept.size() + size_t(inBound - it->in.cbegin()));
        std::merge(kept.cbegin(), kept.cend(), it->in.cbegin(), inBound,
                   std::back_inserter(holders));
        // An incomplete page of 100 that loses 3 and gains 1 within the bound has 98, so it wants
        // 2 after the bound. Arrivals past the bound were not merged and must come from the
        // refill.
        if (!page.complete && qsizetype(holders.size()) < kPage)
            wants.push_back({it.key(), bound.number, kPage - qsizetype(holders.size())});
        if (qsizetype(holders.size()) > kPage) {
            holders.resize(size_t(kPage));
            page.complete = false;
        }
        page.holders = std::move(holders);
    }
    if (!wants.empty()) {
        const std::vector<std::vector<Holder>> more = refill(wants);
        for (size_t i = 0; i < wants.size(); ++i) {
            // Looked up again by character, since inserting into the hash may have moved the pages
            // since the want was noted.
            Page &page = next.pageOf(wants[i].character);
            page.holders.insert(page.holders.end(), more[i].cbegin(), more[i].cend());
            // Getting exactly the wanted number leaves the page incomplete, as more holders may
            // follow.
            page.complete = qsizetype(more[i].size()) < wants[i].wanted;
        }
    }
    for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
        // find() takes presence in the hash to mean that some product holds the character, so
        // emptied pages must go. ASCII pages stay in their array, and find() tests those for
        // emptiness.
        if (it.key() >= next._ascii.size() && next.pageOf(it.key()).holders.empty())
            next._others.remove(it.key());
    }
    return next;
}

const FirstMatches::Page *FirstMatches::find(char16_t character) const
{
    if (character < _ascii.size())
        return _ascii[character].holders.empty() ? nullptr : &_ascii[character];
    const auto found = _others.constFind(character);
    return found == _others.cend() ? nullptr : &*found;
}

} // namespace corvanta
