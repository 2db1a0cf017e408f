#pragma once

#include "core/network/api_request.h"
#include "core/widgets/sheet_dialog.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvanta {

class BusyButton;
class ApiClient;
class AuthProvider;
class Translator;

// What the PIN prompt needs of the application: the HTTP client to create a PIN with, and the
// session whose user then has one.
struct SecurityPinServices
{
    ApiClient &api;
    AuthProvider &auth;
};

// Asks for the security PIN over the window that holds `context`, or, for `notSetup`, lets the
// user create one, confirmed with the account password. The PIN (4 to 6 digits), or nothing when
// the dialog was cancelled or dismissed.
QCoro::Task<std::optional<QString>> showSecurityPinModal(QWidget *context, SecurityPinReason reason,
                                                         SecurityPinServices services);

class SecurityPinDialog : public SheetDialog
{
    Q_OBJECT

public:
    static constexpr int kMinimumLength = 4;
    static constexpr int kMaximumLength = 6;

    SecurityPinDialog(QWidget *context, SecurityPinReason reason, SecurityPinServices services);
    // The typed secrets go with the dialog.
    ~SecurityPinDialog() override;

    bool isBusy() const { return _busy; }
    bool canSubmit() const;
    // Opens the dialog and waits for the PIN; nothing when it was cancelled or dismissed. The
    // dialog is gone once this resumes.
    QCoro::Task<std::optional<QString>> chosenPin();
    void reject();

protected:
    void changeEvent(QEvent *event) override;

private:
    bool isSetup() const { return _reason == SecurityPinReason::notSetup; }
    void handleSubmit();
    QCoro::Task<> submitSetup();
    void finishWith(const QString &pin);
    void setBusy(bool busy);
    void refreshButtons();
    void retranslate();
    void clearSecrets();

    SecurityPinReason _reason;
    SecurityPinServices _services;
    bool _busy = false;
    QLabel *_title;
    QLabel *_description;
    QLineEdit *_pin;
    QLabel *_invalidNotice = nullptr;
    QLabel *_protectInfo = nullptr;
    QLabel *_passwordLabel = nullptr;
    QLineEdit *_password = nullptr;
    QLabel *_passwordWhy = nullptr;
    QPushButton *_cancel;
    BusyButton *_submit;
};

} // namespace corvanta
