#pragma once

#include "core/offline/posting_list.h"

#include <QtGlobal>

#include <memory>
#include <span>
#include <vector>

namespace corvanta {

// The changes made to an index's lists since they were last rewritten: which documents joined a
// gram's list without being in the list held, and which left it while still in it. A page of new
// products touches thousands of lists, and rewriting each in a shared index copies what the page
// leaves alone around it; noted here, a change costs what it changes, and the lists are rewritten
// once many changes have gathered. A copy costs one reference.
class RecentGrams
{
public:
    struct Entry
    {
        quint64 gram = 0;
        quint32 number = 0;
        // In the gram's list now, and not in the list held; else in the list held, and gone.
        bool arrived = false;
    };
    // A document that leaves a gram's list, or arrives in it.
    struct Step
    {
        quint64 gram = 0;
        quint32 number = 0;
        bool arrives = false;

        friend auto operator<=>(const Step &, const Step &) = default;
    };

    qsizetype size() const { return _entries ? qsizetype(_entries->size()) : 0; }
    // These changes followed by `steps`: in increasing order, without repeats, each document's
    // leaving before its arriving. A document leaves only a list it is in, and arrives only in one
    // it is not in.
    RecentGrams with(const std::vector<Step> &steps) const;
    // By gram, then number.
    std::span<const Entry> all() const;
    // The changes of one gram's list, by number.
    std::span<const Entry> of(quint64 gram) const;

    // Reads a list held with its changes as one list, in order.
    class Cursor
    {
    public:
        Cursor(const PostingList &held, std::span<const Entry> changes);

        bool atEnd() const { return _atEnd; }
        quint32 operator*() const { return _current; }
        void next();
        // To the first number from here on that is not below `number`.
        void seek(quint32 number);

    private:
        // To the first number of the list, from where the held list and the changes stand.
        void settle();

        PostingList::Cursor _held;
        const Entry *_change;
        const Entry *_changesEnd;
        quint32 _current = 0;
        bool _fromChanges = false;
        bool _atEnd = false;
    };

private:
    std::shared_ptr<const std::vector<Entry>> _entries;
};

} // namespace corvanta
