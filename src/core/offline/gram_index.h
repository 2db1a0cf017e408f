#pragma once

#include "core/offline/lower_text.h"
#include "core/offline/posting_list.h"
#include "core/offline/sharded_hash.h"

#include <QStringView>

#include <array>
#include <functional>
#include <vector>

namespace corvanta {

// Which documents hold a piece of text. Documents carry numbers that follow their order, with gaps
// left for documents that come later; each has a few fields, and every run of two and three
// characters of a field lists the documents that hold it, in increasing order. A longer piece is
// found through its runs of three. Versions of an index made with changed() share the lists that
// the change leaves alone, and the blocks of a long list that it leaves alone.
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

    // The grams of a run of documents, added in increasing order, gathered for joined(): a few
    // thousand documents at a time, each gram's documents side by side in one flat array. A large
    // catalogue is then indexed without a look-up in a large table, or a list grown, per gram.
    class Run
    {
    public:
        void add(const Document &document);
        // Gathers the documents added last; before joined().
        void finish();

    private:
        friend class GramIndex;
        // Gathers the documents added since the last time.
        void gather();
        struct Posting
        {
            quint64 gram = 0;
            quint32 document = 0;
            // The gram's place among the piece's grams; kRepeated for a gram that the document
            // holds again.
            quint32 local = 0;
        };
        // The grams of some documents: each gram's documents end where it says.
        struct Piece
        {
            std::vector<quint64> grams;
            std::vector<quint32> ends;
            std::vector<quint32> documents;
        };

        std::vector<Posting> _pending;
        qsizetype _pendingDocuments = 0;
        std::vector<Piece> _pieces;
    };

    // Tables sized for the grams of about `documents` documents.
    explicit GramIndex(qsizetype documents = 0);

    // The index of the runs, each run's documents after those of the run before. Made on all
    // processors, each list once, without room to spare.
    static GramIndex joined(std::vector<Run> runs, qsizetype documents);
    GramIndex changed(const Change &change) const;
    // Whether every candidate of the needle holds it: a needle of two or three characters is a
    // gram of its own.
    static bool candidatesMatch(QStringView needle) { return needle.size() <= 3; }
    // Visits, in increasing order, every document from `first` on that may hold `needle` (two
    // characters or more) within one field, until `visit` returns false. Candidates only: unless
    // candidatesMatch(), the caller checks each.
    void forEachCandidate(QStringView needle, quint32 first,
                          const std::function<bool(quint32)> &visit) const;

private:
    ShardedHash<quint64, PostingList> _grams;
};

} // namespace corvanta
