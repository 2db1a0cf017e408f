#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace corvanta {

// Purchases chosen to pay together, each with what it owed when chosen.
using PaySelection = QList<std::pair<QString, double>>;

bool selectionHas(const PaySelection &selection, const QString &purchaseId);
// What the chosen purchases owe together, to the cent.
double selectionTotal(const PaySelection &selection);
QStringList selectionIds(const PaySelection &selection);

} // namespace corvanta
