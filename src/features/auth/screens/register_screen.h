#pragma once

#include <QCoroTask>
#include <QWidget>

class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace corvanta {

class AuthErrorBanner;
class AuthGradientButton;
class AuthHeading;
class AuthPasswordEye;
class AuthSwitchPrompt;
class OtpCodeInput;
class RegisterProvider;
class WindowSize;
struct SignInContext;

// The registration page: the owner's account, the organisation and its first store, then, when
// the backend wants the e-mail address confirmed, a six-digit code that signs the owner in.
class RegisterScreen : public QWidget
{
    Q_OBJECT

public:
    // At this window width and below the two groups of fields stand one above the other.
    static constexpr int kStackedUpTo = 600;

    explicit RegisterScreen(SignInContext &context, QWidget *parent = nullptr);
    // The passwords go with the page.
    ~RegisterScreen() override;

    RegisterProvider *provider() const { return _provider; }
    OtpCodeInput *codeInput() const { return _codeInput; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeForm();
    QWidget *makeCodeStep();
    QLineEdit *addField(QBoxLayout *column, const QString &objectName, char16_t icon,
                        QLabel **label);
    QCoro::Task<> pickCountry();
    void submit();
    void arrange(int windowWidth);
    void render();
    void retranslate();

    SignInContext &_context;
    RegisterProvider *_provider;
    WindowSize *_windowSize = nullptr;
    QStackedWidget *_faces = nullptr;
    QWidget *_formFace = nullptr;
    QWidget *_codeFace = nullptr;

    AuthHeading *_formHeading = nullptr;
    AuthErrorBanner *_formBanner = nullptr;
    QBoxLayout *_groups = nullptr;
    QFrame *_divider = nullptr;
    QLabel *_accountCaption = nullptr;
    QLabel *_storeCaption = nullptr;
    QLabel *_nameLabel = nullptr;
    QLineEdit *_name = nullptr;
    QLabel *_emailLabel = nullptr;
    QLineEdit *_email = nullptr;
    QLabel *_passwordLabel = nullptr;
    QLineEdit *_password = nullptr;
    QLabel *_confirmLabel = nullptr;
    QLineEdit *_confirm = nullptr;
    AuthPasswordEye *_eye = nullptr;
    QLabel *_businessLabel = nullptr;
    QLineEdit *_business = nullptr;
    QLabel *_storeLabel = nullptr;
    QLineEdit *_store = nullptr;
    QLabel *_countryLabel = nullptr;
    QPushButton *_country = nullptr;
    QWidget *_terms = nullptr;
    QLabel *_termsText = nullptr;
    AuthGradientButton *_register = nullptr;
    AuthSwitchPrompt *_switch = nullptr;

    AuthHeading *_codeHeading = nullptr;
    AuthErrorBanner *_codeBanner = nullptr;
    OtpCodeInput *_codeInput = nullptr;
    AuthGradientButton *_verify = nullptr;
    QPushButton *_resend = nullptr;
    QPushButton *_wrongEmail = nullptr;
};

} // namespace corvanta
