#pragma once

#include "core/printing/printer_profile.h"
#include "core/widgets/sheet_dialog.h"

#include <QCoroTask>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace corvanta {

struct AppContext;
class BluetoothPrinting;
class PrinterWizardProvider;

// The dialog that adds a printer, or edits one starting at its device step.
class PrinterWizard : public SheetDialog
{
    Q_OBJECT

public:
    static constexpr int kMaximumWidth = 440;

    PrinterWizard(QWidget *context, AppContext &app, BluetoothPrinting &bluetooth,
                  std::optional<PrinterProfile> existing);

    PrinterWizardProvider &state() const { return *_state; }
    // The saved printer; none when the wizard was closed without saving.
    QCoro::Task<std::optional<PrinterProfile>> result();

private:
    void render();
    QWidget *buildStep();
    QWidget *typeStep();
    QWidget *connectionStep();
    QWidget *detailsStep();
    QWidget *networkDetails();
    QWidget *devicePicker();
    void addNotice(QVBoxLayout *column, const char *key, const char *buttonKey,
                   std::optional<bool> settingsPrivacy);
    void addBluetoothVerify(QVBoxLayout *column);
    QPushButton *smallButton(const char *objectName, char16_t icon, const char *key);
    QPushButton *settingsButton(bool privacy);
    QLabel *connectionOk();
    QWidget *paperStep();
    QString text(const char *key) const;
    void goBack();
    QCoro::Task<> run(QCoro::Task<> task);

    AppContext &_app;
    PrinterWizardProvider *_state;
    QLabel *_title;
    QWidget *_body = nullptr;
    QVBoxLayout *_bodyColumn;
    QLabel *_error;
};

// Opens the wizard over `context`; the saved printer, or none when it was closed without saving.
// Without a Bluetooth side the platform's Bluetooth counts as unavailable.
QCoro::Task<std::optional<PrinterProfile>>
showPrinterWizard(QWidget *context, AppContext &app,
                  std::optional<PrinterProfile> existing = std::nullopt);

} // namespace corvanta
