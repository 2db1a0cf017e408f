/*
 * Checks, case by case, the list of page numbers a pager shows for a current page and a total.
 */
#include "core/widgets/page_range.h"

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

constexpr int gap = kPageGap;

TEST(PageRangeTest, ShowsTheEndsTheCurrentPageWithItsNeighboursAndOneGapPerHiddenRun)
{
    struct Case
    {
        int current;
        int total;
        QList<int> expected;
    };
    // Page 4 of 7 keeps 3, 4, 5 and the ends, and a gap stands even for the single pages 2 and 6.
    // For page 9 of 5 the neighbours fall outside the range, which leaves the ends.
    const Case cases[] = {
        {1, 0, {}},
        {1, 1, {1}},
        {1, 2, {1, 2}},
        {1, 10, {1, 2, gap, 10}},
        {5, 10, {1, gap, 4, 5, 6, gap, 10}},
        {10, 10, {1, gap, 9, 10}},
        {4, 7, {1, gap, 3, 4, 5, gap, 7}},
        {3, 5, {1, 2, 3, 4, 5}},
        {9, 5, {1, gap, 5}},
        {0, 4, {1, gap, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.current << " of " << c.total);
        EXPECT_EQ(pageRange(c.current, c.total), c.expected);
    }
}

} // namespace
} // namespace corvanta::test
