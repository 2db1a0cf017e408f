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
class ForgotPasswordProvider;
struct SignInContext;

// The password reset page: the e-mail step has a reset code sent, the code step sets a new
// password with it and returns to the sign-in page.
class ForgotPasswordScreen : public QWidget
{
    Q_OBJECT

public:
    explicit ForgotPasswordScreen(SignInContext &context, QWidget *parent = nullptr);
    // The new password goes with the page.
    ~ForgotPasswordScreen() override;

    ForgotPasswordProvider *provider() const { return _provider; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeForm();
    void sendCode();
    void reset();
    void render();
    void retranslate();

    SignInContext &_context;
    ForgotPasswordProvider *_provider;
    AuthHeading *_heading = nullptr;
    AuthErrorBanner *_banner = nullptr;
    QWidget *_emailStep = nullptr;
    QLabel *_emailLabel = nullptr;
    QLineEdit *_email = nullptr;
    AuthGradientButton *_send = nullptr;
    QWidget *_codeStep = nullptr;
    QLabel *_codeLabel = nullptr;
    QLineEdit *_code = nullptr;
    QLabel *_passwordLabel = nullptr;
    QLineEdit *_password = nullptr;
    AuthPasswordEye *_eye = nullptr;
    QLabel *_notice = nullptr;
    AuthGradientButton *_reset = nullptr;
    QPushButton *_back = nullptr;
};

} // namespace corvanta
