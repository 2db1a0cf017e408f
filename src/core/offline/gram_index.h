#pragma once

#include <QHash>
#include <QStringView>

#include <functional>
#include <initializer_list>
#include <vector>

namespace corvanta {

// Which documents hold a piece of text. Documents are numbered from 0 upwards and added in that
// order, each with a few fields; every run of two and of three characters of a field lists the
// documents that hold it, in increasing order.
class GramIndex
{
public:
    void add(quint32 document, std::initializer_list<QStringView> fields);
    // Takes over the documents of `later`, which all come after this index's own.
    void append(GramIndex &&later);
    // The same grams with each document d numbered `numbers[d]` instead, or left out where that
    // is negative. The new numbers keep the documents' order.
    GramIndex renumbered(const std::vector<qint64> &numbers) const;
    // Adds a document between others, whose numbers already leave room for it.
    void insert(quint32 document, std::initializer_list<QStringView> fields);
    // Visits, in increasing order, every one of `documentCount` documents that may hold `needle`
    // within one field, until `visit` returns false. Candidates only: the caller checks each.
    // A single character narrows nothing and visits every document.
    void forEachCandidate(QStringView needle, quint32 documentCount,
                          const std::function<bool(quint32)> &visit) const;

private:
    using Postings = std::vector<quint32>;

    void put(quint64 gram, quint32 document);
    const Postings *postings(quint64 gram) const;

    QHash<quint64, Postings> _postings;
};

} // namespace corvanta
