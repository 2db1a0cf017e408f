#include "core/offline/gram_index.h"

#include "core/offline/parallel_ranges.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace corvanta {

namespace {

// The length sits above the characters, so that no bigram equals a trigram.
quint64 bigram(QChar a, QChar b)
{
    return (quint64(2) << 48) | (quint64(a.unicode()) << 16) | b.unicode();
}

quint64 trigram(QChar a, QChar b, QChar c)
{
    return (quint64(3) << 48) | (quint64(a.unicode()) << 32) | (quint64(b.unicode()) << 16) |
           c.unicode();
}

template <typename Visit>
void forEachGram(const GramIndex::Fields &fields, Visit visit)
{
    for (QStringView field : fields) {
        for (qsizetype i = 0; i + 1 < field.size(); ++i) {
            visit(bigram(field[i], field[i + 1]));
            if (i + 2 < field.size())
                visit(trigram(field[i], field[i + 1], field[i + 2]));
        }
    }
}

// The documents of one gram that a change takes out and puts in, each list increasing.
struct GramEdit
{
    std::vector<quint32> out;
    std::vector<quint32> in;
};

void collect(QHash<quint64, GramEdit> &edits, const std::vector<GramIndex::Document> &documents,
             std::vector<quint32> GramEdit::*list)
{
    for (const GramIndex::Document &document : documents) {
        forEachGram(document.fields, [&](quint64 gram) {
            std::vector<quint32> &numbers = edits[gram].*list;
            if (numbers.empty() || numbers.back() != document.number)
                numbers.push_back(document.number);
        });
    }
}

// One pass over a list: every document of `edit.out` leaves it, every one of `edit.in` joins it.
// The runs between the few edited places are copied whole: a common gram lists most documents.
QList<quint32> edited(const QList<quint32> &postings, GramEdit &edit)
{
    for (std::vector<quint32> *numbers : {&edit.out, &edit.in}) {
        std::sort(numbers->begin(), numbers->end());
        numbers->erase(std::unique(numbers->begin(), numbers->end()), numbers->end());
    }
    QList<quint32> result;
    result.reserve(postings.size() + qsizetype(edit.in.size()));
    const auto to = std::back_inserter(result);
    auto from = postings.cbegin();
    auto out = edit.out.cbegin();
    auto in = edit.in.cbegin();
    while (out != edit.out.cend() || in != edit.in.cend()) {
        const quint32 next =
            in == edit.in.cend() || (out != edit.out.cend() && *out < *in) ? *out : *in;
        const auto run = std::lower_bound(from, postings.cend(), next);
        std::copy(from, run, to);
        from = run;
        const bool held = from != postings.cend() && *from == next;
        const bool leaves = out != edit.out.cend() && *out == next;
        const bool joins = in != edit.in.cend() && *in == next;
        if (held)
            ++from;
        if (joins || (held && !leaves))
            result.append(next);
        out += leaves ? 1 : 0;
        in += joins ? 1 : 0;
    }
    std::copy(from, postings.cend(), to);
    return result;
}

// The first number from `from` on that is not below `number`. The lists of a common search are
// long and walked together, so the answer is mostly a few places on: probing outwards finds it in
// a few steps where a search of the whole rest takes twenty.
QList<quint32>::const_iterator firstNotBelow(QList<quint32>::const_iterator from,
                                             QList<quint32>::const_iterator end, quint32 number)
{
    qsizetype step = 1;
    while (step < end - from && from[step - 1] < number) {
        from += step;
        step *= 2;
    }
    return std::lower_bound(from, from + std::min(step, qsizetype(end - from)), number);
}

} // namespace

GramIndex::GramIndex(qsizetype documents)
    : _postings(documents / 4)
{}

void GramIndex::add(const Document &document)
{
    forEachGram(document.fields, [this, &document](quint64 gram) {
        QHash<quint64, Postings> &shard = _postings.shard(_postings.shardOf(gram));
        Postings &documents = shard[gram];
        if (documents.isEmpty() || documents.back() != document.number)
            documents.append(document.number);
    });
}

GramIndex GramIndex::joined(std::vector<GramIndex> parts)
{
    if (parts.empty())
        return GramIndex();
    GramIndex whole = std::move(parts.front());
    // Every table on its own: the same grams land in the same table of every part.
    forRanges(rangesOf(whole._postings.shardCount(), 16), [&](IndexRange range) {
        for (qsizetype index = range.begin; index < range.end; ++index) {
            QHash<quint64, Postings> &mine = whole._postings.shard(index);
            QHash<quint64, qsizetype> sizes;
            for (auto it = mine.cbegin(); it != mine.cend(); ++it)
                sizes[it.key()] += it->size();
            for (size_t part = 1; part < parts.size(); ++part) {
                const QHash<quint64, Postings> &theirs = parts[part]._postings.shard(index);
                for (auto it = theirs.cbegin(); it != theirs.cend(); ++it)
                    sizes[it.key()] += it->size();
            }
            QHash<quint64, Postings> joined;
            joined.reserve(sizes.size());
            for (size_t part = 0; part < parts.size(); ++part) {
                QHash<quint64, Postings> &theirs =
                    part == 0 ? mine : parts[part]._postings.shard(index);
                for (auto it = theirs.cbegin(); it != theirs.cend(); ++it) {
                    Postings &documents = joined[it.key()];
                    if (documents.isEmpty())
                        documents.reserve(sizes.value(it.key()));
                    documents.append(*it);
                }
                theirs = {};
            }
            mine = std::move(joined);
        }
    });
    return whole;
}

GramIndex GramIndex::changed(const Change &change) const
{
    QHash<quint64, GramEdit> edits;
    collect(edits, change.left, &GramEdit::out);
    collect(edits, change.arrived, &GramEdit::in);
    GramIndex next = *this;
    for (auto it = edits.begin(); it != edits.end(); ++it) {
        if (Postings *postings = next._postings.findToChange(it.key())) {
            *postings = edited(*postings, *it);
            if (postings->isEmpty())
                next._postings.remove(it.key());
        } else if (!it->in.empty()) {
            next._postings.insert(it.key(), edited({}, *it));
        }
    }
    return next;
}

void GramIndex::forEachCandidate(QStringView needle, quint32 first,
                                 const std::function<bool(quint32)> &visit) const
{
    // A document that holds the needle holds each of its grams; the rarest leads.
    std::vector<const Postings *> lists;
    if (needle.size() == 2) {
        lists.push_back(_postings.find(bigram(needle[0], needle[1])));
    } else {
        for (qsizetype i = 0; i + 2 < needle.size(); ++i)
            lists.push_back(_postings.find(trigram(needle[i], needle[i + 1], needle[i + 2])));
    }
    if (lists.empty() || std::find(lists.begin(), lists.end(), nullptr) != lists.end())
        return;
    std::sort(lists.begin(), lists.end(), [](const Postings *a, const Postings *b) {
        return a->size() != b->size() ? a->size() < b->size() : std::less<>()(a, b);
    });
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());

    std::vector<Postings::const_iterator> cursors;
    for (const Postings *list : lists)
        cursors.push_back(std::lower_bound(list->begin(), list->end(), first));
    for (auto lead = cursors.front(); lead != lists.front()->end(); ++lead) {
        const quint32 document = *lead;
        bool inAll = true;
        for (size_t k = 1; k < lists.size() && inAll; ++k) {
            cursors[k] = firstNotBelow(cursors[k], lists[k]->end(), document);
            if (cursors[k] == lists[k]->end())
                return;
            inAll = *cursors[k] == document;
        }
        if (inAll && !visit(document))
            return;
    }
}

} // namespace corvanta
