#pragma once

#include <QString>

namespace corvanta {

struct AppContext;

// Owners and admins keep the expense book's categories, delete expenses and record quick expenses.
bool mayManageExpenses(const AppContext &app);

// The zone whose wall clock dates the signed-in user's expenses.
QString expenseTimeZone(const AppContext &app);

} // namespace corvanta
