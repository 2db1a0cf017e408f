#pragma once

#include <QWidget>

#include <QCoroTask>

class QLineEdit;
class QPushButton;

namespace corvanta {

struct AppContext;
class AccountProvider;
class BusyButton;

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
    // Cancelled, or saved: the dialog closes.
    void closeRequested();

private:
    // The save button works while the trimmed name is not empty and nothing is being saved.
    void render();

    AccountProvider *_provider;
    QLineEdit *_name;
    QLineEdit *_password;
    QPushButton *_cancel = nullptr;
    BusyButton *_save = nullptr;
};

// Opens the form over the window of `context`; completes when it closes.
QCoro::Task<> showEditProfileDialog(QWidget *context, AppContext &app);

} // namespace corvanta
