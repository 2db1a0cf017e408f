#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanta {

class AuthErrorBanner;
class AuthGradientButton;
class AuthHeading;
class AuthPasswordEye;
class AuthSwitchPrompt;
class LoginProvider;
struct SignInContext;

// The sign-in page: e-mail and password, then the landing page of the user's roles. It shows once
// the message with which the last session was ended, and leads to the password reset and
// registration pages.
class LoginScreen : public QWidget
{
    Q_OBJECT

public:
    explicit LoginScreen(SignInContext &context, QWidget *parent = nullptr);
    // The password goes with the page.
    ~LoginScreen() override;

    LoginProvider *provider() const { return _provider; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeForm();
    QWidget *makeTrustLine();
    void submit();
    // Shows the fields' problems; true when both pass.
    bool validate();
    void showEmailProblem();
    void render();
    void retranslate();

    SignInContext &_context;
    LoginProvider *_provider;
    bool _emailTouched = false;
    AuthHeading *_heading = nullptr;
    AuthErrorBanner *_banner = nullptr;
    QLabel *_emailLabel = nullptr;
    QLineEdit *_email = nullptr;
    QLabel *_emailProblem = nullptr;
    QLabel *_passwordLabel = nullptr;
    QLineEdit *_password = nullptr;
    QLabel *_passwordProblem = nullptr;
    AuthPasswordEye *_eye = nullptr;
    QPushButton *_forgot = nullptr;
    AuthGradientButton *_submit = nullptr;
    AuthSwitchPrompt *_switch = nullptr;
    QLabel *_trust = nullptr;
};

} // namespace corvanta
