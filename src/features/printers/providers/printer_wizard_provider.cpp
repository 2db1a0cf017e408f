/*
 * Holds the state of the printer wizard and moves it from step to step. The view writes the public
 * fields and calls the choose methods, next() checks and advances, and changed tells the view to
 * read again. Device lists and tests run as coroutines; those that use members after an await
 * check a QPointer first, since the wizard may be closed meanwhile. Failures end up as a
 * translation key in _error. The last step builds a profile, stores it and emits saved instead of
 * changed.
 */
#include "features/printers/providers/printer_wizard_provider.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/printing/network_transport.h"
#include "core/printing/print_failure.h"
#include "core/printing/printer_prefs.h"

#include <QPointer>
#include <QUuid>
#include <algorithm>

namespace corvanta {

namespace {

// None for a new printer, for one on another transport and for a stored address that does not
// parse; the constructor then falls back to an empty host and port 9100.
std::optional<NetworkAddress> storedNetworkAddress(const std::optional<PrinterProfile> &existing)
{
    if (!existing || existing->transport != PrinterTransportType::network)
        return std::nullopt;
    return parseNetworkAddress(existing->address);
}

// Width and height must both match in this order: 40 by 30 is a preset, 30 by 40 is not.
bool isPreset(int widthMm, int heightMm)
{
    return std::any_of(std::begin(PrinterWizardProvider::kLabelSizes),
                       std::end(PrinterWizardProvider::kLabelSizes),
                       [&](PrinterWizardProvider::Size size) {
                           return size.widthMm == widthMm && size.heightMm == heightMm;
                       });
}

// Both bounds are inclusive and spaces around the number are allowed. With 20 to 120, " 40 " gives
// 40, while "19", "40.5" and an empty text give none.
std::optional<int> wholeNumberIn(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Lower case, without prefix or padding: 1234 becomes "4d2".
QString hex(int value)
{
    return QString::number(value, 16);
}

} // namespace

// The step, role and transport are initialised from _existing, not from the moved parameter, so
// _existing has to stay declared before them in the class.
PrinterWizardProvider::PrinterWizardProvider(AppContext &app, BluetoothPrinting &bluetooth,
                                             std::optional<PrinterProfile> existing,
                                             QObject *parent)
    : QObject(parent)
    , _app(app)
    , _bluetooth(bluetooth)
    , _existing(std::move(existing))
    , _step(_existing ? Step::details : Step::type)
    , _role(_existing ? _existing->role : PrinterRole::receipt)
    , _transport(_existing ? _existing->transport : PrinterTransportType::network)
{
    const std::optional<NetworkAddress> stored = storedNetworkAddress(_existing);
    host = stored ? stored->host : QString();
    port = stored ? QString::number(stored->port) : QStringLiteral("9100");
    if (_existing) {
        _selectedAddress = _existing->address;
        _selectedLabel = _existing->deviceLabel;
        paperWidthMm = _existing->paperWidthMm;
        // Receipt printers are saved with a label height of 0, so the usual 30 is used for them
        // here.
        labelHeightMm = _existing->role == PrinterRole::label ? _existing->labelHeightMm : 30;
        autoCut = _existing->autoCut;
        drawerKick = _existing->drawerKick;
        name = _existing->name;
    }
    customWidth = _existing ? QString::number(_existing->paperWidthMm) : QStringLiteral("40");
    customHeight = _existing ? QString::number(_existing->labelHeightMm) : QStringLiteral("30");
    // A stored label size outside the presets, such as 60 by 40, opens as a custom size; the
    // custom fields already hold its numbers.
    labelCustom = _existing && _existing->role == PrinterRole::label &&
                  !isPreset(_existing->paperWidthMm, _existing->labelHeightMm);
}

QList<PrinterWizardProvider::Entry> PrinterWizardProvider::entries() const
{
    QList<Entry> entries;
    switch (_transport) {
    case PrinterTransportType::bluetooth: {
        QList<BondedBtDevice> devices = _btDevices;
        // The partition works on a copy and is stable, so likely printers move to the front while
        // both groups keep the order in which the devices were listed.
        std::stable_partition(devices.begin(), devices.end(), [](const BondedBtDevice &device) {
            return device.isLikelyPrinter();
        });
        for (const BondedBtDevice &device : devices)
            entries.append(
                {device.address, device.name, device.address, !device.isLikelyPrinter()});
        break;
    }
    case PrinterTransportType::usb:
        for (const UsbPrinterDevice &device : _usbDevices)
            entries.append({device.deviceName, device.label,
                            hex(device.vendorId) + u':' + hex(device.productId), false});
        break;
    case PrinterTransportType::system:
        for (const SystemPrinter &printer : _systemPrinters)
            entries.append({printer.url, printer.name, printer.url, false});
        break;
    case PrinterTransportType::network:
        break;
    }
    return entries;
}

bool PrinterWizardProvider::selectedIsSuspect() const
{
    // Also false when the selected address is not in the loaded list, as when editing before the
    // devices have been fetched.
    return _selectedAddress &&
           std::any_of(_btDevices.begin(), _btDevices.end(), [&](const BondedBtDevice &d) {
               return d.address == *_selectedAddress && !d.isLikelyPrinter();
           });
}

void PrinterWizardProvider::chooseRole(PrinterRole role)
{
    _role = role;
    // The size goes back to the role's default even when the same role is chosen again: 80 for
    // receipts, 40 by 30 for labels.
    paperWidthMm = role == PrinterRole::receipt ? 80 : 40;
    labelHeightMm = 30;
    Q_EMIT changed();
}

void PrinterWizardProvider::chooseTransport(PrinterTransportType transport)
{
    _transport = transport;
    // An address of one transport means nothing to another; kept, it would pass validateDetails()
    // and be saved with the wrong transport.
    _selectedAddress.reset();
    _selectedLabel.reset();
    Q_EMIT changed();
}

void PrinterWizardProvider::chooseDevice(const QString &address, const QString &label)
{
    _selectedAddress = address;
    _selectedLabel = label;
    // The last test result belonged to the device selected before.
    _testOk.reset();
    Q_EMIT changed();
}

void PrinterWizardProvider::chooseLabelSize(std::optional<Size> preset)
{
    // No preset means a custom size. The two millimetre fields then keep their values, because
    // save() reads the custom texts instead.
    labelCustom = !preset;
    if (preset) {
        paperWidthMm = preset->widthMm;
        labelHeightMm = preset->heightMm;
    }
    Q_EMIT changed();
}

bool PrinterWizardProvider::back()
{
    if (_step == Step::type || (isEdit() && _step == Step::details))
        return true;
    _error.reset();
    // Relies on the steps being declared in the order they are walked, so details goes back to
    // connection. The first step of a new or edited printer has returned above.
    _step = Step(int(_step) - 1);
    Q_EMIT changed();
    return false;
}

QCoro::Task<> PrinterWizardProvider::next()
{
    QPointer self(this);
    _error.reset();
    switch (_step) {
    case Step::type:
        _step = Step::connection;
        break;
    case Step::connection:
        _step = Step::details;
        // Signalled before the wait, so the details step shows while its devices load. Editing
        // starts beyond this case, so there the view has to call loadDevices() itself.
        Q_EMIT changed();
        if (_transport != PrinterTransportType::network)
            co_await loadDevices();
        if (!self)
            co_return;
        break;
    case Step::details:
        if (validateDetails()) {
            prefillName();
            _step = Step::paper;
        }
        break;
    case Step::paper:
        // save() signals its own outcome, so the shared signal below is skipped.
        save();
        co_return;
    }
    Q_EMIT changed();
}

QCoro::Task<> PrinterWizardProvider::loadDevices()
{
    QPointer self(this);
    _loadingDevices = true;
    _error.reset();
    Q_EMIT changed();
    try {
        if (_transport == PrinterTransportType::bluetooth) {
            co_await loadBluetooth();
        } else if (_transport == PrinterTransportType::usb) {
            const UsbPrinting usb(_app.usbPrinter);
            // The answer goes into a local first, because the wizard may be gone once the await
            // returns and _usbDevices with it.
            QList<UsbPrinterDevice> devices = co_await usb.listDevices();
            if (self)
                _usbDevices = std::move(devices);
        } else if (_transport == PrinterTransportType::system && _app.systemPrinting) {
            _systemPrinters = _app.systemPrinting->printers();
        }
    } catch (const PrintFailure &failure) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("printer wizard devices"));
        if (self)
            _error = failure.i18nKey();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("printer wizard devices"));
        if (self)
            _error = QStringLiteral("printers.err.unknown");
    }
    if (!self)
        co_return;
    _loadingDevices = false;
    Q_EMIT changed();
}

// Asks in order for permission, an available adapter and the devices, and stops at the first that
// is lacking. A list loaded earlier stays in place then. An exception leaves _btState as it was
// and is turned into an error by loadDevices().
QCoro::Task<> PrinterWizardProvider::loadBluetooth()
{
    QPointer self(this);
    const bool allowed = co_await _bluetooth.ensurePermission();
    if (!self)
        co_return;
    if (!allowed) {
        _btState = BtState::needsPermission;
        co_return;
    }
    const bool available = co_await _bluetooth.isAvailable();
    if (!self)
        co_return;
    if (!available) {
        _btState = BtState::off;
        co_return;
    }
    QList<BondedBtDevice> devices = co_await _bluetooth.bondedDevices();
    if (!self)
        co_return;
    _btDevices = std::move(devices);
    _btState = BtState::ready;
}

QCoro::Task<> PrinterWizardProvider::testConnection()
{
    const std::optional<NetworkAddress> address = parseNetworkAddress(host + u':' + port);
    if (!address) {
        // An earlier result must not stand beside the message about the address.
        _testOk.reset();
        fail(QStringLiteral("printers.invalidAddress"));
        co_return;
    }
    NetworkPrinterTransport transport(address->host, address->port, kTestTimeout);
    // ESC @ initialises the printer and prints nothing.
    QByteArray initialise("\x1b\x40", 2);
    // The transport lives in this coroutine's frame and so outlasts the send, which is awaited
    // below. A failure of the send is thrown again at the await in runTest(), where it is caught.
    QCoro::Task<> send = transport.send(std::move(initialise));
    co_await runTest(std::move(send));
}

QCoro::Task<> PrinterWizardProvider::testBluetooth()
{
    if (!_selectedAddress || _selectedAddress->isEmpty())
        co_return;
    QString address = *_selectedAddress;
    QCoro::Task<> probe = _bluetooth.probe(std::move(address));
    co_await runTest(std::move(probe));
}

QCoro::Task<> PrinterWizardProvider::openBluetoothSettings(bool privacy)
{
    try {
        // No member is used after this await, so no QPointer is needed here.
        co_await _bluetooth.openSettings(privacy);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("printer wizard settings"));
    }
}

// Shared by both tests. _testOk is none while the test runs, then true or false; a failure is
// reported even if the wizard has been closed, but only a living one takes the result.
QCoro::Task<> PrinterWizardProvider::runTest(QCoro::Task<> test)
{
    QPointer self(this);
    _testing = true;
    _testOk.reset();
    _error.reset();
    Q_EMIT changed();
    try {
        co_await std::move(test);
        if (self)
            _testOk = true;
    } catch (const PrintFailure &failure) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("printer wizard test"));
        if (self) {
            _testOk = false;
            _error = failure.i18nKey();
        }
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("printer wizard test"));
        if (self) {
            _testOk = false;
            _error = QStringLiteral("printers.err.unknown");
        }
    }
    if (!self)
        co_return;
    _testing = false;
    Q_EMIT changed();
}

// The test result is not consulted, so a printer that is switched off can still be set up.
bool PrinterWizardProvider::validateDetails()
{
    if (_transport == PrinterTransportType::network) {
        if (!parseNetworkAddress(host + u':' + port)) {
            fail(QStringLiteral("printers.invalidAddress"));
            return false;
        }
        return true;
    }
    if (!_selectedAddress || _selectedAddress->isEmpty()) {
        fail(QStringLiteral("printers.noDevices"));
        return false;
    }
    return true;
}

void PrinterWizardProvider::prefillName()
{
    // A name from an earlier pass counts as typed, so it stays when the user goes back and picks
    // another device.
    if (!name.trimmed().isEmpty())
        return;
    QString guess = _transport == PrinterTransportType::network
                        ? host.trimmed()
                        : _selectedLabel.value_or(QString());
    if (guess.isEmpty())
        guess = _app.translator->tr(_role == PrinterRole::receipt
                                        ? QStringLiteral("printers.receiptRole")
                                        : QStringLiteral("printers.labelRole"));
    name = guess;
}

void PrinterWizardProvider::save()
{
    const QString trimmedName = name.trimmed();
    if (trimmedName.isEmpty())
        return fail(QStringLiteral("printers.nameRequired"));
    // Starting from the stored profile keeps its id and the values the wizard does not show. Each
    // failed check returns before saveProfile(), so nothing is stored by halves.
    PrinterProfile profile = _existing.value_or(PrinterProfile{});
    if (_role == PrinterRole::label && labelCustom) {
        const std::optional<int> width = wholeNumberIn(customWidth, 20, 120);
        const std::optional<int> height = wholeNumberIn(customHeight, 10, 300);
        if (!width || !height)
            return fail(QStringLiteral("printers.invalidSize"));
        profile.paperWidthMm = *width;
        profile.labelHeightMm = *height;
    } else {
        profile.paperWidthMm = paperWidthMm;
        profile.labelHeightMm = _role == PrinterRole::label ? labelHeightMm : 0;
    }
    if (_transport == PrinterTransportType::network) {
        const std::optional<NetworkAddress> address = parseNetworkAddress(host + u':' + port);
        if (!address)
            return fail(QStringLiteral("printers.invalidAddress"));
        // Built from the parsed parts rather than from the raw texts of the fields.
        profile.address = address->host + u':' + QString::number(address->port);
    } else {
        profile.address = _selectedAddress.value_or(QString());
    }
    if (!_existing)
        profile.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    profile.name = trimmedName;
    profile.role = _role;
    profile.transport = _transport;
    profile.deviceLabel = _selectedLabel;
    // Cutter and drawer are stored for receipt printers only; for a label printer both become
    // false even if they were switched on before the role changed.
    profile.autoCut = _role == PrinterRole::receipt && autoCut;
    profile.drawerKick = _role == PrinterRole::receipt && drawerKick;
    // feedLines stays as stored: the wizard has no control for it.
    _app.printerPrefs->saveProfile(profile);
    Q_EMIT saved(profile);
}

void PrinterWizardProvider::fail(const QString &key)
{
    _error = key;
    Q_EMIT changed();
}

} // namespace corvanta
