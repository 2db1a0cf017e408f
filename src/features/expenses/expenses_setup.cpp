/*
 * Wires the expense feature in: the router gets a factory that makes a new screen on each call,
 * and the sheet opener stored in app refers back to that same app, which must therefore not move.
 */
#include "features/expenses/expenses_setup.h"

#include "core/app_context.h"
#include "core/router/router.h"
#include "features/expenses/screens/expenses_screen.h"
#include "features/expenses/widgets/quick_expense_sheet.h"

namespace corvanta {

void setupExpenses(Router &router, AppContext &app)
{
    router.setPage(QStringLiteral("/expenses"), [](const RouteMatch &, RouteContext &context) {
        return new ExpensesScreen(*context.app, context.router);
    });
    app.showQuickExpenseSheet = [&app](QWidget *parent) {
        return QuickExpenseSheet::show(parent, app);
    };
}

} // namespace corvanta
