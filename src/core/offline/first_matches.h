#pragma once

#include "core/offline/lower_text.h"

#include <QHash>

#include <array>
#include <functional>
#include <vector>

namespace corvanta {

// For every character that the products of a pool hold in a search field, the first products in
// stored order that hold it: the first page of a search of one character without going through the
// catalogue, whose most common characters every product holds. Products carry their stored places
// and their positions in the pool, so that a page is read without looking either up.
class FirstMatches
{
public:
    // The products kept per character.
    static constexpr qsizetype kPage = 100;
    using Fields = std::array<LowerText, 3>;
    struct Holder
    {
        // The stored place, which orders a page.
        qint64 number = 0;
        qsizetype position = 0;

        friend bool operator<(const Holder &a, const Holder &b) { return a.number < b.number; }
    };
    struct Document
    {
        Holder holder;
        Fields fields;
    };
    struct Page
    {
        // By number, increasing.
        std::vector<Holder> holders;
        // Every holder of the character is in the page; else the first kPage are.
        bool complete = true;
    };
    // Holders of `character` after the product `after` that a page lacks.
    struct Want
    {
        char16_t character = 0;
        qint64 after = 0;
        qsizetype wanted = 0;
    };
    // For each want, the holders after its bound, in order, until `wanted` are found: fewer only
    // when there are no more. Their positions are those of the changed pool. Asked once for all
    // the pages a change leaves short.
    using Refill = std::function<std::vector<std::vector<Holder>>(const std::vector<Want> &wants)>;
    // Where the products a change keeps move to: the positions before which products arrive and
    // the positions of those that go, both in the pool before the change and increasing.
    struct Moves
    {
        std::vector<qsizetype> arrivedBefore;
        std::vector<qsizetype> left;

        bool isEmpty() const { return arrivedBefore.empty() && left.empty(); }
        // The position after the change of the kept product at `position`.
        qsizetype operator()(qsizetype position) const;
    };

    // Products are added in any order; finish() puts each page in order.
    void add(const Document &document);
    void finish();
    // The parts in one, each made with finish().
    static FirstMatches joined(std::vector<FirstMatches> parts);
    // Products that went (with the fields they had) and products that came, at their positions
    // after the change. A number may be in both: that product changed its fields. Every kept
    // product moves as `moves` says.
    FirstMatches changed(const std::vector<Document> &left, const std::vector<Document> &arrived,
                         const Refill &refill, const Moves &moves) const;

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
