#pragma once

#include "core/offline/lower_text.h"
#include "core/offline/posting_list.h"
#include "core/offline/recent_grams.h"
#include "core/offline/sharded_hash.h"

#include <QStringView>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace corvanta {

// Which documents hold a piece of text. Documents carry numbers that follow their order, with gaps
// left for documents that come later; each has a few fields, and every run of two and three
// characters of a field lists the documents that hold it, in increasing order. A longer piece is
// found through its runs of three. Versions of an index made with changed() share the lists that
// the change leaves alone: a change is noted beside the lists, and the noted changes are written
// into them once they are many, each list then copying only the blocks they land in.
class GramIndex
{
public:
    using Fields = std::array<LowerText, 3>;
    struct Document
    {
        quint32 number = 0;
        Fields fields;
    };
    // Documents that went (with the fields they had) and documents that came. A number may be in
    // both: that document changed its fields.
    struct Change
    {
        std::vector<Document> left;
        std::vector<Document> arrived;
    };

    // Tables sized for the grams of about `documents` documents.
    explicit GramIndex(qsizetype documents = 0);

    // The index of `count` documents, `documentAt(i)` the i-th in increasing order of numbers.
    // Made on all processors, each list once and in place, without room to spare: the grams are
    // counted first, then each document's number goes straight to its place in each list.
    static GramIndex built(qsizetype count, const std::function<Document(qsizetype)> &documentAt);
    GramIndex changed(const Change &change) const;
    // Whether every candidate of the needle holds it: a needle of two or three characters is a
    // gram of its own.
    static bool candidatesMatch(QStringView needle) { return needle.size() <= 3; }
    // Visits, in increasing order, every document from `first` on that may hold `needle` (two
    // characters or more) within one field, until `visit` returns false. Candidates only: unless
    // candidatesMatch(), the caller checks each.
    void forEachCandidate(QStringView needle, quint32 first,
                          const std::function<bool(quint32)> &visit) const;
    // Changes noted beside the lists and not yet written into them.
    qsizetype noted() const { return _recent.size(); }

private:
    // One gram's list: the list held with the changes noted since.
    struct GramList
    {
        const PostingList *held = nullptr;
        std::span<const RecentGrams::Entry> changes;
        qsizetype size = 0;
    };
    // None when no document holds the gram.
    std::optional<GramList> listOf(quint64 gram) const;
    // Writes the noted changes into the lists held.
    void writeChanges();

    ShardedHash<quint64, PostingList> _grams;
    RecentGrams _recent;
};

} // namespace corvanta
