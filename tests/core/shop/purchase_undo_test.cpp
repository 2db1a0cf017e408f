/*
 * Checks that canUndoPayment compares calendar days on the shop's clock, not the time elapsed.
 */
#include "core/shop/purchase_undo.h"

#include <gtest/gtest.h>

using namespace corvanta;

// At 00:01 a payment from 23:59, two minutes earlier, can no longer be undone, while at 20:00 one
// from 08:15 still can. A later day or unreadable text is refused as well.
TEST(PurchaseUndo, OnlyOnTheShopDayOfThePayment)
{
    const Instant justAfterMidnight = instantFromUtcFields({2025, 3, 7, 0, 1});
    const Instant evening = instantFromUtcFields({2025, 3, 7, 20, 0});
    const struct
    {
        const char *paidAt;
        Instant now;
        bool want;
    } cases[] = {
        {"2025-03-07T00:00:30", justAfterMidnight, true},
        {"2025-03-06T23:59:00", justAfterMidnight, false},
        {"2025-03-07T08:15:00.000Z", evening, true},
        {"2025-03-07", evening, true},
        {"2025-03-08T00:00:00", evening, false},
        {"", evening, false},
        {"not a date", evening, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.paidAt);
        EXPECT_EQ(canUndoPayment(c.paidAt, c.now), c.want);
    }
}
