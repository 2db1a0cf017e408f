/*
 * Runs the checkout in one dialog frame whose scroll area holds a single step widget at a time.
 * The provider it owns is the state all steps share: they call into it, and its changed signal
 * brings refreshFrame() to update the marks, header and error line. When the step itself has
 * changed, refreshFrame() goes on to showStepContent(), which swaps the widget and passes its
 * first field to focusStep(). Keys reach the provider through a handler registered for the
 * dialog's lifetime.
 */
#include "features/pos/widgets/payment_modal.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/router/return_to_navigation.h"
#include "core/router/router.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/fitting_scroll_area.h"
#include "core/widgets/icon_view.h"
#include "features/pos/widgets/payment_controls.h"
#include "features/pos/widgets/payment_customer_step.h"
#include "features/pos/widgets/payment_details_step.h"
#include "features/pos/widgets/payment_method_step.h"
#include "features/pos/widgets/payment_success_step.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Falls back to a default-constructed translator when the app has none. It is static because the
// steps keep a reference to it beyond this call.
const Translator &modalTranslator(const AppContext &app)
{
    static const Translator english;
    return app.translator ? *app.translator : english;
}

} // namespace

// The provider and the widgets are children of the dialog and are deleted with it. The key handler
// is not, which is why the destructor removes it.
PaymentModal::PaymentModal(QWidget *context, AppContext &app, CartProvider &cart,
                           PaymentModalOptions options, Router *router)
    : SheetDialog(context, kWidth)
    , _app(app)
    , _router(router)
    , _state(new PaymentModalProvider(app, cart, std::move(options), this))
    , _close(new QToolButton(this))
    , _header(new QWidget(this))
    , _error(new QLabel(this))
    , _scroll(new FittingScrollArea(this))
{
    setObjectName(QStringLiteral("paymentModal"));
    panel()->setObjectName(QStringLiteral("paymentPanel"));
    setDismissible(false);
    const Translator &translator = modalTranslator(app);

    auto *indicator = new QWidget(this);
    indicator->setObjectName(QStringLiteral("paymentStepIndicator"));
    auto *marks = new QHBoxLayout(indicator);
    marks->setContentsMargins(0, 0, 0, 0);
    marks->setSpacing(6);
    // Iterating by reference stores the new frames in _marks, which has no initial values;
    // refreshFrame() reads both entries.
    for (QFrame *&mark : _marks) {
        mark = new QFrame(indicator);
        mark->setObjectName(QStringLiteral("paymentStepMark"));
        mark->setFixedHeight(6);
        marks->addWidget(mark);
    }

    auto *title = new QLabel(translator.tr(QStringLiteral("payment.title")), _header);
    title->setObjectName(QStringLiteral("paymentTitle"));
    _close->setObjectName(QStringLiteral("paymentClose"));
    _close->setAccessibleName(translator.tr(QStringLiteral("common.close")));
    _close->setToolTip(_close->accessibleName());
    _close->setIcon(IconView::toIcon(AppIcons::close, 20, QColor(AppColors::muted)));
    _close->setIconSize(QSize(20, 20));
    _close->setCursor(Qt::PointingHandCursor);
    // Closing in the middle of a submission is refused here as well as by the disabled button,
    // which follows only when refreshFrame() runs.
    connect(_close, &QToolButton::clicked, this, [this] {
        if (!_state->submitting())
            closeWith(QVariant());
    });
    auto *headerRow = new QHBoxLayout(_header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(title, 1);
    headerRow->addWidget(_close);

    _error->setObjectName(QStringLiteral("paymentError"));
    // An error text with markup characters is shown literally instead of being rendered as rich
    // text.
    _error->setTextFormat(Qt::PlainText);
    _error->setWordWrap(true);
    _error->setAlignment(Qt::AlignCenter);

    _scroll->setObjectName(QStringLiteral("paymentStepScroll"));
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(14);
    column->addWidget(indicator, 0, Qt::AlignHCenter);
    column->addWidget(_header);
    column->addWidget(_error);
    column->addWidget(_scroll, 1);

    connect(_state, &PaymentModalProvider::changed, this, &PaymentModal::refreshFrame);
    connect(_state, &PaymentModalProvider::closeRequested, this, [this] { closeWith(QVariant()); });
    connect(_state, &PaymentModalProvider::setupPrinterRequested, this,
            &PaymentModal::setUpPrinter);
    // A closed checkout waits hidden for its deletion, and keys that came in one batch with the
    // one that closed it are meant for the next sale: its Ctrl+P would print this receipt again.
    _keyHandler = KeyClaimBarrier::instance().addHandler(
        [modal = QPointer<PaymentModal>(this)](const QKeyEvent &event) {
            // The checks run left to right, so the provider sees a key only while the dialog
            // exists and is visible.
            return modal && modal->isVisible() && modal->_state->handleKey(event);
        });
    // This first call also builds the opening step: _shownStep is still empty, and an empty
    // optional differs from every step value.
    refreshFrame();
}

PaymentModal::~PaymentModal()
{
    KeyClaimBarrier::instance().removeHandler(_keyHandler);
}

QCoro::Task<> PaymentModal::run()
{
    co_await ask();
}

// Runs on every provider change, including those that stay on the same step. The content is
// replaced only when the step differs from _shownStep, otherwise each change would throw away the
// current widget with its input and focus.
void PaymentModal::refreshFrame()
{
    const PaymentStep step = _state->step();
    const bool success = step == PaymentStep::success;
    // The first mark stays lit through the second step: method gives {true, false}, details {true,
    // true}, and customer {false, false}. A lit mark is 28 wide, an unlit one 10.
    const bool lit[2] = {step == PaymentStep::method || step == PaymentStep::details,
                         step == PaymentStep::details};
    for (int index = 0; index < 2; ++index) {
        _marks[index]->setVisible(!success);
        _marks[index]->setFixedWidth(lit[index] ? 28 : 10);
        if (_marks[index]->property("lit").toBool() != lit[index]) {
            // Qt does not re-evaluate property selectors in a style sheet by itself, so a mark is
            // repolished when its value flips. An unset property reads as false, so a mark that
            // starts unlit needs nothing.
            _marks[index]->setProperty("lit", lit[index]);
            repolish(_marks[index]);
        }
    }
    _header->setVisible(!success);
    _close->setEnabled(!_state->submitting());
    _error->setText(_state->error());
    _error->setVisible(!_state->error().isEmpty());
    if (_shownStep != step)
        showStepContent();
}

void PaymentModal::showStepContent()
{
    const PaymentStep step = _state->step();
    // Recorded before the new step is built, so a changed signal raised during construction does
    // not start a second swap.
    _shownStep = step;
    const Translator &translator = modalTranslator(_app);
    // Unlike the translator, the format has no fallback: the app context must carry one before the
    // checkout opens.
    const FormatContext &format = *_app.format;
    // The old step may be the sender of the click that changed the step.
    if (_content) {
        // The keyboard focus must not leave the window with the old step.
        if (_content->isAncestorOf(QApplication::focusWidget()))
            setFocus(Qt::OtherFocusReason);
        _content->hide();
        // The old step has to be taken out first, because QScrollArea::setWidget() deletes the
        // widget it still holds, and that would destroy the step while its click handler may be
        // running.
        _scroll->takeWidget();
        // Once taken out, the step has no parent. Hanging it on the dialog makes sure it is
        // deleted even if the dialog goes before the deferred deletion runs.
        _content->setParent(this);
        _content->deleteLater();
    }
    QWidget *field = nullptr;
    switch (step) {
    case PaymentStep::method: {
        auto *method = new PaymentMethodStep(*_state, translator, format);
        field = method->firstField();
        _content = method;
        break;
    }
    case PaymentStep::details: {
        auto *details = new PaymentDetailsStep(*_state, translator, format);
        field = details->firstField();
        _content = details;
        break;
    }
    case PaymentStep::customer: {
        auto *customer = new PaymentCustomerStep(*_state, translator, format);
        field = customer->firstField();
        _content = customer;
        break;
    }
    case PaymentStep::success:
        _content = new PaymentSuccessStep(*_state, translator, format);
        break;
    }
    _scroll->setWidget(_content);
    focusStep(field);
}

void PaymentModal::focusStep(QWidget *field)
{
    // The success step passes no field, and a step may have none to offer; the dialog itself then
    // takes the focus, so it stays inside the window.
    QWidget *target = field ? field : static_cast<QWidget *>(this);
    // The zero timer lets the current event finish, so the focus moves after the new step is in
    // place. With the target as context, the call is dropped if that widget is deleted first.
    QTimer::singleShot(0, target, [target] { target->setFocus(Qt::OtherFocusReason); });
}

void PaymentModal::setUpPrinter()
{
    // The guarded pointer is copied to a local because closing may end the dialog's life; after
    // closeWith() no member is touched. The copy turns null if the router is destroyed meanwhile,
    // and the navigation is then skipped.
    QPointer<Router> router = _router;
    closeWith(QVariant());
    if (router)
        ReturnToNavigation::goWithReturn(*router, u"/settings/printers");
}

QCoro::Task<> showPaymentModal(QWidget *context, AppContext &app, CartProvider &cart,
                               PaymentModalOptions options, Router *router)
{
    auto *modal = new PaymentModal(context, app, cart, std::move(options), router);
    co_await modal->run();
}

} // namespace corvanta
