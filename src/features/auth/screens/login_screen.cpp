/*
 * Shows the sign-in form, checks the two fields itself and passes them to the provider only when
 * both pass. Messages under the fields belong to the page, while the banner and the button's
 * loading state come from the provider through render(). A successful sign-in comes back as
 * signedIn() with the path the router then opens. The context is held by reference and must
 * outlive the page.
 */
#include "features/auth/screens/login_screen.h"

#include "core/i18n/translator.h"
#include "core/router/router.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "features/auth/providers/login_provider.h"
#include "features/auth/screens/sign_in_context.h"
#include "features/auth/utils/email_address.h"
#include "features/auth/widgets/auth_error_banner.h"
#include "features/auth/widgets/auth_field.h"
#include "features/auth/widgets/auth_gradient_button.h"
#include "features/auth/widgets/auth_heading.h"
#include "features/auth/widgets/auth_layout.h"
#include "features/auth/widgets/auth_switch_prompt.h"
#include "features/auth/widgets/field_problem.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

LoginScreen::LoginScreen(SignInContext &context, QWidget *parent)
    : QWidget(parent)
    , _context(context)
    , _provider(
          new LoginProvider(AuthApiService(context.api), context.auth, context.translator, this))
{
    setObjectName(QStringLiteral("loginScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both builders fill widget pointers that retranslate() and render() use unchecked, so they
    // come first. C++ may evaluate the arguments in either order, which is fine as long as neither
    // builder uses the other's widgets.
    layout->addWidget(new AuthLayout(context, makeForm(), {.below = makeTrustLine()}, this));

    connect(_provider, &AuthFormProvider::changed, this, &LoginScreen::render);
    connect(_provider, &LoginProvider::signedIn, this,
            [this](const QString &landing) { _context.router.go(landing); });
    retranslate();
    // The final render() puts the banner and button in their first state even when there is no
    // message to show.
    _provider->showSessionMessage();
    render();
}

// Runs before QWidget's destructor deletes the children, so the field is still there to be
// cleared.
LoginScreen::~LoginScreen()
{
    _password->clear();
}

QWidget *LoginScreen::makeForm()
{
    auto *form = new QWidget;
    _heading = new AuthHeading(form);
    _banner = new AuthErrorBanner(form);

    _emailLabel = authFieldLabel(QStringLiteral("loginEmailLabel"), form);
    _email = makeEmailField(QStringLiteral("loginEmail"), form);
    _emailProblem = fieldProblemLabel(QStringLiteral("loginEmailProblem"), form);
    // textEdited fires for the user's typing but not for setText(), so an address filled in by
    // code does not count as touched.
    connect(_email, &QLineEdit::textEdited, this, [this] {
        _emailTouched = true;
        showEmailProblem();
    });
    connect(_email, &QLineEdit::returnPressed, this, [this] { _password->setFocus(); });

    _passwordLabel = authFieldLabel(QStringLiteral("loginPasswordLabel"), form);
    _password = makeAuthField(QStringLiteral("loginPassword"), AppIcons::lockOutline, form);
    // Dots need no translation, so this is set once here and left out of retranslate().
    _password->setPlaceholderText(QStringLiteral("••••••••"));
    _eye = new AuthPasswordEye(_context.translator, {_password}, this);
    _passwordProblem = fieldProblemLabel(QStringLiteral("loginPasswordProblem"), form);
    connect(_password, &QLineEdit::returnPressed, this, &LoginScreen::submit);

    _forgot = new QPushButton(form);
    _forgot->setObjectName(QStringLiteral("loginForgotPassword"));
    _forgot->setProperty("authLink", true);
    _forgot->setCursor(Qt::PointingHandCursor);
    connect(_forgot, &QPushButton::clicked, this,
            [this] { _context.router.push(QStringLiteral("/forgot-password")); });

    _submit = new AuthGradientButton(true, form);
    _submit->setObjectName(QStringLiteral("loginSubmit"));
    connect(_submit, &QPushButton::clicked, this, &LoginScreen::submit);

    _switch = new AuthSwitchPrompt(QStringLiteral("loginRegister"), form);
    connect(_switch, &AuthSwitchPrompt::tapped, this,
            [this] { _context.router.push(QStringLiteral("/register")); });

    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_heading);
    column->addSpacing(24);
    column->addWidget(_banner);
    column->addSpacing(14);
    column->addWidget(_emailLabel);
    column->addSpacing(6);
    column->addWidget(_email);
    // No gap is added between a field and its message: while the message is hidden it takes no
    // room, and the 16 pixels below remain the whole distance.
    column->addWidget(_emailProblem);
    column->addSpacing(16);
    column->addWidget(_passwordLabel);
    column->addSpacing(6);
    column->addWidget(_password);
    column->addWidget(_passwordProblem);
    column->addSpacing(8);
    // Trailing means right in a left-to-right layout and left in a right-to-left one.
    column->addWidget(_forgot, 0, Qt::AlignTrailing);
    column->addSpacing(16);
    column->addWidget(_submit);
    column->addSpacing(20);
    column->addWidget(_switch);
    return form;
}

QWidget *LoginScreen::makeTrustLine()
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new IconView(AppIcons::verifiedUser, 16, QColor(AppColors::success), line));
    _trust = new QLabel(line);
    _trust->setObjectName(QStringLiteral("loginTrustLine"));
    layout->addWidget(_trust);
    return line;
}

// Reached from the button and from Enter in the password field. The loading test comes first, so
// pressing Enter again during a sign-in leaves the field messages as they are.
void LoginScreen::submit()
{
    if (_provider->isLoading() || !validate())
        return;
    _provider->submit(_email->text(), _password->text());
}

// Counts the e-mail as touched, so an empty form shows both messages at once instead of one after
// the other. The password is only tested for being empty, untrimmed: a single space passes here.
// Its message is set nowhere else, so it stays until the next check.
bool LoginScreen::validate()
{
    _emailTouched = true;
    showEmailProblem();
    const bool passwordMissing = _password->text().isEmpty();
    showFieldProblem(_password, _passwordProblem,
                     passwordMissing ? _context.translator.tr(QStringLiteral("validation.required"))
                                     : QString());
    return !emailProblem(_email->text()) && !passwordMissing;
}

// Stays silent until the user has typed or submitted, so a fresh page does not open with a
// complaint. emailProblem() gives a translation key or nothing, and nothing becomes an empty text
// that takes the message away.
void LoginScreen::showEmailProblem()
{
    if (!_emailTouched)
        return;
    const std::optional<QString> problem = emailProblem(_email->text());
    showFieldProblem(_email, _emailProblem, problem ? _context.translator.tr(*problem) : QString());
}

void LoginScreen::render()
{
    _banner->setMessage(_provider->error());
    _submit->setState(_provider->isLoading());
}

void LoginScreen::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void LoginScreen::retranslate()
{
    const Translator &t = _context.translator;
    _heading->setTexts(t.tr(QStringLiteral("auth.welcomeBack")),
                       t.tr(QStringLiteral("auth.secureDashboard")));
    _emailLabel->setText(t.tr(QStringLiteral("auth.email")).toUpper());
    _email->setPlaceholderText(t.tr(QStringLiteral("auth.emailPlaceholder")));
    _passwordLabel->setText(t.tr(QStringLiteral("auth.password")).toUpper());
    _eye->retranslate();
    _forgot->setText(t.tr(QStringLiteral("auth.forgotPassword")));
    _submit->setLabel(t.tr(QStringLiteral("auth.loginButton")));
    _switch->setTexts(t.tr(QStringLiteral("auth.noAccount")),
                      t.tr(QStringLiteral("auth.register")));
    _trust->setText(t.tr(QStringLiteral("trust.loginLine")));
    // The messages were translated when they were shown, so they are made again in the new
    // language by repeating the checks.
    showEmailProblem();
    // The password is checked again only if its message is out; otherwise a language change would
    // demand a password from someone who has not submitted yet. isHidden() is used because
    // isVisible() is also false when merely a parent is not shown.
    if (!_passwordProblem->isHidden())
        validate();
}

} // namespace corvanta
