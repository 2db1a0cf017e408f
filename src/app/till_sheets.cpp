#include "app/till_sheets.h"

#include "features/customers/widgets/receive_payment_sheet.h"
#include "features/expenses/widgets/quick_expense_sheet.h"

namespace corvanta {

namespace {

// The till ignores what the sheets answer: a payment or an expense changes nothing on its cart.
QCoro::Task<> receivePayment(QWidget *context, AppContext *app)
{
    const std::optional<Customer> anyCustomer;
    co_await showReceivePaymentSheet(context, *app, anyCustomer);
}

QCoro::Task<> quickExpense(QWidget *context, AppContext *app)
{
    co_await QuickExpenseSheet::show(context, *app);
}

} // namespace

PosScreen::Sheets tillSheets(AppContext &app)
{
    PosScreen::Sheets sheets;
    sheets.receivePayment = [&app](QWidget *context) { return receivePayment(context, &app); };
    sheets.quickExpense = [&app](QWidget *context) { return quickExpense(context, &app); };
    return sheets;
}

} // namespace corvanta
