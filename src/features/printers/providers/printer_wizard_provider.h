#pragma once

#include "core/platform/system_printing.h"
#include "core/printing/bluetooth_printing.h"
#include "core/printing/printer_profile.h"
#include "core/printing/usb_printing.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace corvanta {

struct AppContext;

// The state of the printer set-up wizard: what the printer is for, how it is reached, which
// device or address, and paper and name. Editing starts at the device step; role and transport
// of a stored printer stay as they are.
class PrinterWizardProvider : public QObject
{
    Q_OBJECT

public:
    enum class Step { type, connection, details, paper };
    enum class BtState { loading, needsPermission, off, ready };
    struct Size
    {
        int widthMm;
        int heightMm;
    };
    static constexpr int kReceiptWidths[] = {48, 58, 80};
    static constexpr Size kLabelSizes[] = {{40, 30}, {50, 30}, {58, 40}, {51, 25}};
    static constexpr std::chrono::milliseconds kTestTimeout{6000};

    // A choice of the device step.
    struct Entry
    {
        QString address;
        QString label;
        QString sub;
        bool suspect = false;
    };

    PrinterWizardProvider(AppContext &app, BluetoothPrinting &bluetooth,
                          std::optional<PrinterProfile> existing, QObject *parent = nullptr);

    bool isEdit() const { return _existing.has_value(); }
    Step step() const { return _step; }
    PrinterRole role() const { return _role; }
    PrinterTransportType transport() const { return _transport; }
    BtState btState() const { return _btState; }
    bool loadingDevices() const { return _loadingDevices; }
    bool testing() const { return _testing; }
    std::optional<bool> testOk() const { return _testOk; }
    const std::optional<QString> &error() const { return _error; }
    const std::optional<QString> &selectedAddress() const { return _selectedAddress; }
    // The entries of the current transport's device list, likely printers first.
    QList<Entry> entries() const;
    bool selectedIsSuspect() const;

    // Texts of the fields, kept as typed.
    QString host, port, customWidth, customHeight, name;
    int paperWidthMm = 80;
    int labelHeightMm = 30;
    bool labelCustom = false;
    bool autoCut = false;
    bool drawerKick = false;

    void chooseRole(PrinterRole role);
    void chooseTransport(PrinterTransportType transport);
    void chooseDevice(const QString &address, const QString &label);
    void chooseLabelSize(std::optional<Size> preset);
    void notify() { Q_EMIT changed(); }

    // Left and right footer buttons. Back answers true when the wizard is to close.
    bool back();
    QCoro::Task<> next();
    QCoro::Task<> loadDevices();
    QCoro::Task<> testConnection();
    QCoro::Task<> testBluetooth();
    // The system's Bluetooth settings; a failure is reported and otherwise ignored.
    QCoro::Task<> openBluetoothSettings(bool privacy);

Q_SIGNALS:
    void changed();
    void saved(const PrinterProfile &profile);

private:
    QCoro::Task<> loadBluetooth();
    QCoro::Task<> runTest(QCoro::Task<> test);
    bool validateDetails();
    void prefillName();
    void save();
    void fail(const QString &key);

    AppContext &_app;
    BluetoothPrinting &_bluetooth;
    std::optional<PrinterProfile> _existing;
    Step _step;
    PrinterRole _role;
    PrinterTransportType _transport;
    bool _testing = false;
    std::optional<bool> _testOk;
    BtState _btState = BtState::loading;
    QList<BondedBtDevice> _btDevices;
    QList<UsbPrinterDevice> _usbDevices;
    QList<SystemPrinter> _systemPrinters;
    bool _loadingDevices = false;
    std::optional<QString> _selectedAddress;
    std::optional<QString> _selectedLabel;
    std::optional<QString> _error;
};

} // namespace corvanta
