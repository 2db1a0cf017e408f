/*
 * Compares calendar dates, not elapsed time: a payment at 23:59 stops qualifying at 00:00.
 */
#include "core/shop/purchase_undo.h"

#include "core/shop/shop_time.h"

namespace corvanta {

bool canUndoPayment(const QString &paymentDate, Instant shopNow)
{
    const std::optional<Instant> paidAt = parseShopTimestamp(paymentDate);
    return paidAt && shopDateKey(*paidAt) == shopDateKey(shopNow);
}

} // namespace corvanta
