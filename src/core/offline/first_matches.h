#pragma once

#include "core/offline/lower_text.h"

#include <QHash>

#include <array>
#include <functional>
#include <vector>

namespace corvanta {

// For every character that the products of a pool hold in a search field, the first products in
// stored order that hold it: the first page of a search of one character without going through the
// catalogue, whose most common characters every product holds. Products carry their stored places.
class FirstMatches
{
public:
    // The products kept per character.
    static constexpr qsizetype kPage = 100;
    using Fields = std::array<LowerText, 3>;
    struct Document
    {
        qint64 number = 0;
        Fields fields;
    };
    struct Page
    {
        // Increasing.
        std::vector<qint64> numbers;
        // Every holder of the character is in the page; else the first kPage are.
        bool complete = true;
    };
    // The holders of the character after the product `after`, in order, until `wanted` are found:
    // fewer only when there are no more.
    using Refill =
        std::function<std::vector<qint64>(char16_t character, qint64 after, qsizetype wanted)>;

    // Products are added in any order; finish() puts each page in order.
    void add(const Document &document);
    void finish();
    // The parts in one, each made with finish().
    static FirstMatches joined(std::vector<FirstMatches> parts);
    // Products that went (with the fields they had) and products that came. A number may be in
    // both: that product changed its fields.
    FirstMatches changed(const std::vector<Document> &left, const std::vector<Document> &arrived,
                         const Refill &refill) const;

    // None for a character that no product holds.
    const Page *find(char16_t character) const;

private:
    Page &pageOf(char16_t character);
    template <typename Visit>
    void forEachPage(Visit visit) const;

    // ASCII characters, which most are, by their code; an empty page for one that no product holds.
    std::array<Page, 128> _ascii;
    QHash<char16_t, Page> _others;
};

} // namespace corvanta
