#pragma once

#include "domain/stock_purchase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace corvanta {

// Purchases chosen to pay together, each with what it owes as last read.
using PaySelection = QList<std::pair<QString, double>>;

// Takes what the chosen purchases owe from a fresher reading of them: a total shown or paid is
// never one the backend has moved on from. A purchase read as settled is no longer chosen.
void refreshSelection(PaySelection &selection, const QList<StockPurchase> &fresh);

bool selectionHas(const PaySelection &selection, const QString &purchaseId);
// What the chosen purchases owe together, to the cent.
double selectionTotal(const PaySelection &selection);
QStringList selectionIds(const PaySelection &selection);

} // namespace corvanta
