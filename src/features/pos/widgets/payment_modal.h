#pragma once

#include "core/keyboard/key_claim_barrier.h"
#include "core/widgets/sheet_dialog.h"
#include "features/pos/providers/payment_modal_provider.h"

#include <QPointer>

#include <optional>

#include <QCoroTask>

class QFrame;
class QLabel;
class QScrollArea;
class QToolButton;

namespace corvanta {

class CartProvider;
class Router;
struct AppContext;

// The till's checkout dialog over the active cart: tender, amount, customer, completion and the
// receipt. It works on the till's own carts, so completing a sale closes the till's cart. A tap
// outside does not close it; its header, Escape on the first step and the success step's buttons
// do.
class PaymentModal : public SheetDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 448;

    // `router` opens the printer settings from the success step; none leaves that to the user.
    PaymentModal(QWidget *context, AppContext &app, CartProvider &cart, PaymentModalOptions options,
                 Router *router);
    ~PaymentModal() override;

    PaymentModalProvider &state() { return *_state; }
    // Shows the dialog and completes once it has closed, however it closed.
    QCoro::Task<> run();

private:
    void refreshFrame();
    void showStepContent();
    void focusStep(QWidget *field);
    void setUpPrinter();

    AppContext &_app;
    QPointer<Router> _router;
    PaymentModalProvider *_state;
    KeyClaimBarrier::HandlerId _keyHandler = 0;
    QFrame *_marks[2];
    QToolButton *_close;
    QWidget *_header;
    QLabel *_error;
    QScrollArea *_scroll;
    QWidget *_content = nullptr;
    std::optional<PaymentStep> _shownStep;
};

// Opens the checkout over `context` and completes once it has closed.
QCoro::Task<> showPaymentModal(QWidget *context, AppContext &app, CartProvider &cart,
                               PaymentModalOptions options, Router *router);

} // namespace corvanta
