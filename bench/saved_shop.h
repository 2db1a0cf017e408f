#pragma once

#include <QString>

namespace corvanta::bench {

// The store of the saved owner's session.
inline const QString kShopStore = QStringLiteral("s1");

// A token of an owner, and of a cashier, that the clock of the run takes as valid for a day.
QString validOwnerToken();
QString validCashierToken();
// Saves a signed-in owner whose active store is kShopStore.
void saveOwnerSession(const QString &preferencesPath);
// Saves a signed-in cashier of kShopStore: the program opens on the till.
void saveCashierSession(const QString &preferencesPath);
// Saves an offline catalogue of `count` generated products for kShopStore.
void saveCatalogue(const QString &databasePath, int count);

} // namespace corvanta::bench
