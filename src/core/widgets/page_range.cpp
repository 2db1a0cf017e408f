/*
 * Walks the pages in order and keeps those to show: page 5 of 10 gives 1, 0, 4, 5, 6, 0, 10, and
 * no pages give an empty list.
 */
#include "core/widgets/page_range.h"

namespace corvanta {

QList<int> pageRange(int currentPage, int totalPages)
{
    QList<int> entries;
    for (int page = 1; page <= totalPages; ++page) {
        if (page == 1 || page == totalPages || (page >= currentPage - 1 && page <= currentPage + 1))
            entries.append(page);
        else if (!entries.isEmpty() && entries.last() != kPageGap)
            entries.append(kPageGap);
    }
    return entries;
}

} // namespace corvanta
