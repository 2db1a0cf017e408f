#pragma once

#include <QList>

namespace corvanta {

// An entry of the page list under a paged list: a page number, or 0 for a run of hidden pages.
constexpr int kPageGap = 0;

// The first and last page, the current page with one neighbour on each side, and one gap entry
// for each run of hidden pages (even a single page).
QList<int> pageRange(int currentPage, int totalPages);

} // namespace corvanta
