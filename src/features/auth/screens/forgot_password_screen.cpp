/*
 * Builds one page holding both steps of a password reset and shows the step the provider is in.
 * Input goes to the provider as typed, and its changed() signal leads back to render(), which sets
 * visibility, banner and buttons from the provider's state. Texts are set apart from that in
 * retranslate(), which must also run when the step changes, because the subtitle depends on it.
 * The context is held by reference and must outlive the page.
 */
#include "features/auth/screens/forgot_password_screen.h"

#include "core/i18n/translator.h"
#include "core/router/router.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/digit_field.h"
#include "core/widgets/icon_view.h"
#include "features/auth/providers/forgot_password_provider.h"
#include "features/auth/screens/sign_in_context.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/auth_field.h"
#include "features/auth/widgets/auth_gradient_button.h"
#include "features/auth/widgets/auth_heading.h"
#include "features/auth/widgets/auth_layout.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Zero margins and spacing leave the gaps to the explicit addSpacing() calls, so both steps line
// up with the heading and banner around them. The layout belongs to the step widget it is built
// on.
QVBoxLayout *stepColumn(QWidget *step)
{
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

} // namespace

ForgotPasswordScreen::ForgotPasswordScreen(SignInContext &context, QWidget *parent)
    : QWidget(parent)
    , _context(context)
    , _provider(new ForgotPasswordProvider(AuthApiService(context.api), context.translator, this))
{
    setObjectName(QStringLiteral("forgotPasswordScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // makeForm() fills the widget pointers, so it has to run before retranslate() and render(),
    // which use them without a null check.
    layout->addWidget(new AuthLayout(context, makeForm(), {}, this));

    connect(_provider, &AuthFormProvider::changed, this, &ForgotPasswordScreen::render);
    connect(_provider, &ForgotPasswordProvider::codeSent, this, [this] {
        AppToast::success(this, _context.translator.tr(QStringLiteral("auth.resetCodeSent")));
        // render() alone would leave the old subtitle standing: the text for the code step names
        // the address, and only retranslate() writes it. The focus is set last, once render() has
        // made the code field's step visible.
        retranslate();
        render();
        _code->setFocus();
    });
    connect(_provider, &ForgotPasswordProvider::passwordReset, this, [this] {
        AppToast::success(this, _context.translator.tr(QStringLiteral("auth.resetDone")));
        _context.router.go(QStringLiteral("/login"));
    });
    retranslate();
    render();
}

// The field still exists here, since QWidget's destructor deletes the children only after this
// body has run.
ForgotPasswordScreen::~ForgotPasswordScreen()
{
    _password->clear();
}

// Creates the widgets of both steps at once and returns the form without a parent; the constructor
// hands it to AuthLayout. Which step is seen is left to render().
QWidget *ForgotPasswordScreen::makeForm()
{
    auto *form = new QWidget;
    _heading = new AuthHeading(form);
    _banner = new AuthErrorBanner(form);

    _emailStep = new QWidget(form);
    _emailLabel = authFieldLabel(QStringLiteral("forgotEmailLabel"), _emailStep);
    _email = makeEmailField(QStringLiteral("forgotEmail"), _emailStep);
    connect(_email, &QLineEdit::returnPressed, this, &ForgotPasswordScreen::sendCode);
    _send = new AuthGradientButton(true, _emailStep);
    _send->setObjectName(QStringLiteral("forgotSend"));
    connect(_send, &QPushButton::clicked, this, &ForgotPasswordScreen::sendCode);
    QVBoxLayout *emailColumn = stepColumn(_emailStep);
    emailColumn->addWidget(_emailLabel);
    emailColumn->addSpacing(6);
    emailColumn->addWidget(_email);
    emailColumn->addSpacing(20);
    emailColumn->addWidget(_send);

    _codeStep = new QWidget(form);
    _codeLabel = authFieldLabel(QStringLiteral("forgotCodeLabel"), _codeStep);
    _code = makeAuthField(QStringLiteral("forgotCode"), AppIcons::pin, _codeStep);
    restrictToDigits(_code, ForgotPasswordProvider::kCodeLength);
    // An edit makes the last error stale, so it is cleared. render() is called directly because
    // the reset button depends on the text of this field, which the provider does not hold.
    // textChanged, unlike textEdited, also covers text set by code.
    connect(_code, &QLineEdit::textChanged, this, [this] {
        _provider->setError(QString());
        render();
    });
    connect(_code, &QLineEdit::returnPressed, this, &ForgotPasswordScreen::reset);
    _passwordLabel = authFieldLabel(QStringLiteral("forgotPasswordLabel"), _codeStep);
    _password =
        makeAuthField(QStringLiteral("forgotNewPassword"), AppIcons::lockOutline, _codeStep);
    _eye = new AuthPasswordEye(_context.translator, {_password}, this);
    connect(_password, &QLineEdit::returnPressed, this, &ForgotPasswordScreen::reset);
    _notice = new QLabel(_codeStep);
    _notice->setObjectName(QStringLiteral("forgotNotice"));
    _notice->setWordWrap(true);
    _reset = new AuthGradientButton(false, _codeStep);
    _reset->setObjectName(QStringLiteral("forgotReset"));
    connect(_reset, &QPushButton::clicked, this, &ForgotPasswordScreen::reset);
    QVBoxLayout *codeColumn = stepColumn(_codeStep);
    codeColumn->addWidget(_codeLabel);
    codeColumn->addSpacing(6);
    codeColumn->addWidget(_code);
    codeColumn->addSpacing(16);
    codeColumn->addWidget(_passwordLabel);
    codeColumn->addSpacing(6);
    codeColumn->addWidget(_password);
    codeColumn->addSpacing(10);
    codeColumn->addWidget(_notice);
    codeColumn->addSpacing(20);
    codeColumn->addWidget(_reset);

    // A child of the form and not of a step, so the way back to sign-in stays in view during both
    // steps.
    _back = new QPushButton(form);
    _back->setObjectName(QStringLiteral("forgotBackToLogin"));
    _back->setProperty("authLink", true);
    connect(_back, &QPushButton::clicked, this,
            [this] { _context.router.go(QStringLiteral("/login")); });

    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_heading);
    column->addSpacing(24);
    column->addWidget(_banner);
    column->addSpacing(14);
    // Both steps sit in the same column. A hidden widget takes no room in a Qt layout, so the
    // visible step always follows the banner directly.
    column->addWidget(_emailStep);
    column->addWidget(_codeStep);
    column->addSpacing(20);
    column->addWidget(_back, 0, Qt::AlignHCenter);
    return form;
}

void ForgotPasswordScreen::sendCode()
{
    _provider->sendCode(_email->text());
}

// The e-mail field is hidden by now but keeps its text, so the address typed in the first step is
// read from it again. Enter in the code or password field arrives here as well as the button, so
// this can run while the button is disabled.
void ForgotPasswordScreen::reset()
{
    _provider->reset(_email->text(), _code->text(), _password->text());
}

// Sets everything from the current state and keeps nothing of its own, so it can be called at any
// time and repeatedly. Both buttons get the loading state, though only one is visible.
void ForgotPasswordScreen::render()
{
    const bool codeStep = _provider->step() == ForgotPasswordProvider::Step::code;
    _emailStep->setVisible(!codeStep);
    _codeStep->setVisible(codeStep);
    _banner->setMessage(_provider->error());
    const bool loading = _provider->isLoading();
    _send->setState(loading);
    _reset->setState(loading, ForgotPasswordProvider::canReset(_code->text()));
}

// Qt sends LanguageChange to widgets when a translator is installed or removed; the base class
// still gets the event afterwards.
void ForgotPasswordScreen::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ForgotPasswordScreen::retranslate()
{
    const Translator &t = _context.translator;
    const QString subtitle = _provider->step() == ForgotPasswordProvider::Step::code
                                 ? t.trParams(QStringLiteral("auth.forgotCodeDesc"),
                                              {{QStringLiteral("email"), _provider->email()}})
                                 : t.tr(QStringLiteral("auth.forgotDesc"));
    _heading->setTexts(t.tr(QStringLiteral("auth.forgotTitle")), subtitle);
    _emailLabel->setText(t.tr(QStringLiteral("auth.email")).toUpper());
    _email->setPlaceholderText(t.tr(QStringLiteral("auth.emailPlaceholder")));
    _send->setLabel(t.tr(QStringLiteral("auth.sendResetCode")));
    _codeLabel->setText(t.tr(QStringLiteral("auth.resetCode")).toUpper());
    _passwordLabel->setText(t.tr(QStringLiteral("auth.newPassword")).toUpper());
    _eye->retranslate();
    _notice->setText(t.tr(QStringLiteral("auth.resetSignsOutAll")));
    _reset->setLabel(t.tr(QStringLiteral("auth.resetPassword")));
    _back->setText(t.tr(QStringLiteral("auth.backToLogin")));
    // The arrow has to point the way back, which is to the right in a right-to-left layout, so the
    // forward glyph is used there.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    _back->setIcon(IconView::toIcon(rtl ? AppIcons::arrowForward : AppIcons::arrowBack, 16,
                                    QColor(AppColors::primary)));
}

} // namespace corvanta
