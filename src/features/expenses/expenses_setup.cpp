#include "features/expenses/expenses_setup.h"

#include "core/router/router.h"
#include "features/expenses/screens/expenses_screen.h"

namespace corvanta {

void setupExpenses(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/expenses"), [](const RouteMatch &, RouteContext &context) {
        return new ExpensesScreen(*context.app, context.router);
    });
}

} // namespace corvanta
