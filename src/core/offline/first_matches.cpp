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
    return character < _ascii.size() ? _ascii[character] : _others[character];
}

template <typename Visit>
void FirstMatches::forEachPage(Visit visit) const
{
    for (char16_t character = 0; character < _ascii.size(); ++character) {
        if (!_ascii[character].numbers.empty())
            visit(character, _ascii[character]);
    }
    for (auto it = _others.cbegin(); it != _others.cend(); ++it)
        visit(it.key(), *it);
}

void FirstMatches::add(const Document &document)
{
    // While a part is made, each page is a heap with its last number on top: a holder that comes
    // before it takes its place.
    forEachCharacter(document.fields, [&](char16_t character) {
        std::vector<qint64> &numbers = pageOf(character).numbers;
        if (qsizetype(numbers.size()) < kPage) {
            numbers.push_back(document.number);
            std::push_heap(numbers.begin(), numbers.end());
            return;
        }
        pageOf(character).complete = false;
        if (document.number < numbers.front()) {
            std::pop_heap(numbers.begin(), numbers.end());
            numbers.back() = document.number;
            std::push_heap(numbers.begin(), numbers.end());
        }
    });
}

void FirstMatches::finish()
{
    for (Page &page : _ascii)
        std::sort_heap(page.numbers.begin(), page.numbers.end());
    for (Page &page : _others)
        std::sort_heap(page.numbers.begin(), page.numbers.end());
}

FirstMatches FirstMatches::joined(std::vector<FirstMatches> parts)
{
    FirstMatches whole;
    for (const FirstMatches &part : parts) {
        part.forEachPage([&whole](char16_t character, const Page &theirs) {
            Page &page = whole.pageOf(character);
            std::vector<qint64> numbers;
            numbers.reserve(page.numbers.size() + theirs.numbers.size());
            std::merge(page.numbers.cbegin(), page.numbers.cend(), theirs.numbers.cbegin(),
                       theirs.numbers.cend(), std::back_inserter(numbers));
            page.complete = page.complete && theirs.complete && qsizetype(numbers.size()) <= kPage;
            numbers.resize(std::min(numbers.size(), size_t(kPage)));
            page.numbers = std::move(numbers);
        });
    }
    return whole;
}

FirstMatches FirstMatches::changed(const std::vector<Document> &left,
                                   const std::vector<Document> &arrived, const Refill &refill) const
{
    struct Edit
    {
        std::vector<qint64> out;
        std::vector<qint64> in;
    };
    QHash<char16_t, Edit> edits;
    for (const Document &document : left)
        forEachCharacter(document.fields,
                         [&](char16_t c) { edits[c].out.push_back(document.number); });
    for (const Document &document : arrived)
        forEachCharacter(document.fields,
                         [&](char16_t c) { edits[c].in.push_back(document.number); });

    FirstMatches next = *this;
    for (auto it = edits.begin(); it != edits.end(); ++it) {
        std::sort(it->out.begin(), it->out.end());
        std::sort(it->in.begin(), it->in.end());
        Page &page = next.pageOf(it.key());
        // A full page holds the holders up to its last one: holders after it are not known here.
        const qint64 bound =
            page.complete ? std::numeric_limits<qint64>::max() : page.numbers.back();
        std::vector<qint64> kept;
        kept.reserve(page.numbers.size() + it->in.size());
        std::set_difference(page.numbers.cbegin(), page.numbers.cend(), it->out.cbegin(),
                            it->out.cend(), std::back_inserter(kept));
        const auto inBound = std::upper_bound(it->in.cbegin(), it->in.cend(), bound);
        std::vector<qint64> numbers;
        numbers.reserve(kept.size() + size_t(inBound - it->in.cbegin()));
        std::merge(kept.cbegin(), kept.cend(), it->in.cbegin(), inBound,
                   std::back_inserter(numbers));
        if (!page.complete && qsizetype(numbers.size()) < kPage) {
            const qsizetype wanted = kPage - qsizetype(numbers.size());
            const std::vector<qint64> more = refill(it.key(), bound, wanted);
            numbers.insert(numbers.end(), more.cbegin(), more.cend());
            page.complete = qsizetype(more.size()) < wanted;
        }
        if (qsizetype(numbers.size()) > kPage) {
            numbers.resize(size_t(kPage));
            page.complete = false;
        }
        page.numbers = std::move(numbers);
        if (page.numbers.empty() && it.key() >= next._ascii.size())
            next._others.remove(it.key());
    }
    return next;
}

const FirstMatches::Page *FirstMatches::find(char16_t character) const
{
    if (character < _ascii.size())
        return _ascii[character].numbers.empty() ? nullptr : &_ascii[character];
    const auto found = _others.constFind(character);
    return found == _others.cend() ? nullptr : &*found;
}

} // namespace corvanta
