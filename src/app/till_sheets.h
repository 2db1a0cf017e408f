#pragma once

#include "features/pos/screens/pos_screen.h"

namespace corvanta {

struct AppContext;

// The sheets of the customer and expense books that the till opens: taking a payment against a
// customer's due, and recording a quick expense.
PosScreen::Sheets tillSheets(AppContext &app);

} // namespace corvanta
