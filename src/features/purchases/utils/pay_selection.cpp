/*
 * Finds, totals and refreshes the purchases chosen for one payment by walking the whole list, in
 * the order they were chosen.
 */
#include "features/purchases/utils/pay_selection.h"

#include "core/shop/money.h"

#include <algorithm>

namespace corvanta {

bool selectionHas(const PaySelection &selection, const QString &purchaseId)
{
    return std::any_of(selection.begin(), selection.end(),
                       [&purchaseId](const auto &entry) { return entry.first == purchaseId; });
}

double selectionTotal(const PaySelection &selection)
{
    double sum = 0;
    for (const auto &entry : selection)
        sum += entry.second;
    // Rounded once after adding, so no per-entry rounding builds up in the sum.
    return toMoney(sum);
}

void refreshSelection(PaySelection &selection, const QList<StockPurchase> &fresh)
{
    // An entry missing from the fresh reading keeps its earlier amount.
    for (const StockPurchase &purchase : fresh) {
        for (auto &entry : selection) {
            if (entry.first == purchase.id)
                entry.second = purchase.outstanding();
        }
    }
    // Must follow the update: an entry going from 40 to 0 is dropped here.
    selection.removeIf([](const auto &entry) { return entry.second <= 0; });
}

QStringList selectionIds(const PaySelection &selection)
{
    QStringList ids;
    ids.reserve(selection.size());
    for (const auto &entry : selection)
        ids.append(entry.first);
    return ids;
}

} // namespace corvanta
