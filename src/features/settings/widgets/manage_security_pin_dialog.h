#pragma once

#include "core/widgets/sheet_dialog.h"

#include <QCoroTask>

class QLineEdit;
class QPushButton;

namespace corvanta {

struct AppContext;

// Sets, changes or removes the security PIN from the settings; the account password confirms it.
// An empty PIN removes it. The typed secrets are cleared however the dialog closes.
class ManageSecurityPinDialog : public SheetDialog
{
    Q_OBJECT

public:
    static constexpr int kMinimumLength = 4;
    static constexpr int kMaximumLength = 6;

    ManageSecurityPinDialog(QWidget *context, AppContext &app);
    ~ManageSecurityPinDialog() override;

    bool canSubmit() const;
    // Completes when the dialog has closed; the dialog is gone then.
    QCoro::Task<> run();
    QCoro::Task<> submit();
    void reject();

private:
    void setBusy(bool busy);
    void refreshButtons();
    void clearSecrets();

    AppContext &_app;
    bool _busy = false;
    QLineEdit *_pin;
    QLineEdit *_password;
    QPushButton *_cancel;
    QPushButton *_submit;
};

// Opens the dialog over the window of `context`; completes when it closes.
QCoro::Task<> showSecurityPinDialog(QWidget *context, AppContext &app);

} // namespace corvanta
