#pragma once

#include <QString>

namespace corvanta {

// A typed amount or quantity; 0 when the text is not a number.
double parseDecimal(const QString &text);
// A quantity to three decimals, halves away from zero.
double toQuantity(double value);
// What a purchase line costs: the quantity to three decimals times the unit cost, to the cent.
double purchaseLineTotal(double quantity, double unitCost);
// The payment status of an amount paid on a total, both judged to the cent: nothing paid is
// unpaid, the whole total (or more) is paid, anything between is partial.
QString paymentStatusFor(double total, double paid);

} // namespace corvanta
