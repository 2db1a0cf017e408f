#pragma once

#include <QString>

namespace corvanta {

struct AppContext;

// Recording, editing and paying purchases: owners, admins and stock managers.
bool mayRecordPurchases(const AppContext &app);
// Deleting a purchase and undoing a payment: owners and admins.
bool mayDeletePurchases(const AppContext &app);
// The signed-in user's shop time zone.
QString purchaseTimeZone(const AppContext &app);

} // namespace corvanta
