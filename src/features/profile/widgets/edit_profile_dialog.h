#pragma once

#include <QWidget>

#include <QCoroTask>

class QLineEdit;
class QPushButton;

namespace corvanta {

struct AppContext;
class AccountProvider;

// The user's name and, when typed, a new password; saved to the backend and into the session.
class EditProfileForm : public QWidget
{
    Q_OBJECT

public:
    EditProfileForm(AppContext &app, QWidget *parent = nullptr);
    // The typed password goes with the form.
    ~EditProfileForm() override;

    QCoro::Task<> save();

Q_SIGNALS:
    void saved();

private:
    AccountProvider *_provider;
    QLineEdit *_name;
    QLineEdit *_password;
    QPushButton *_save;
};

// Opens the form over the window of `context`; completes when it closes.
QCoro::Task<> showEditProfileDialog(QWidget *context, AppContext &app);

} // namespace corvanta
