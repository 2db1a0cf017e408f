#pragma once

#include <QWidget>

#include <QCoroTask>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanta {

struct AppContext;
class AccountProvider;
class BusyButton;
class Translator;

// The two steps of moving the account to another e-mail address: the new address and the
// current password ask for a code, which the new address receives; the code confirms the change.
// Back on the second step returns to the first with what was typed there (the password, spent,
// is gone), from where a new code can be asked for.
class ChangeEmailForm : public QWidget
{
    Q_OBJECT

public:
    ChangeEmailForm(AppContext &app, QWidget *parent = nullptr);
    // The secrets go with the form.
    ~ChangeEmailForm() override;

    bool isOnCodeStep() const;
    QCoro::Task<> requestCode();
    QCoro::Task<> verifyCode();

Q_SIGNALS:
    void changed();
    // Cancelled, or done: the dialog closes.
    void closeRequested();

private:
    void render();
    void showCodeSent();

    const Translator &_translator;
    AccountProvider *_provider;
    QLabel *_title = nullptr;
    QWidget *_requestStep = nullptr;
    QWidget *_verifyStep = nullptr;
    QLineEdit *_email;
    QLineEdit *_password;
    QLineEdit *_code;
    QLabel *_codeSentTo = nullptr;
    QPushButton *_secondary = nullptr;
    BusyButton *_action = nullptr;
};

// Opens the form over the window of `context`; completes when it closes.
QCoro::Task<> showChangeEmailDialog(QWidget *context, AppContext &app);

} // namespace corvanta
