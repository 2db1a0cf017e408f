#pragma once

#include "core/network/api_request.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace corvanta {

class ApiClient;
class AppDatabase;
class AppLifecycle;
class AppStateProvider;
class AudioPlayer;
class AuthProvider;
class BluetoothPrinting;
class CameraScanning;
class CachedProducts;
class CatalogLive;
class Clock;
class ConnectivityMonitor;
class DaySummaryPrefs;
class FileSelector;
class MaintenanceProvider;
class PosLayoutPrefs;
class Preferences;
class PrinterPrefs;
class PrintService;
class SaleSubmitter;
class SecretStore;
class SyncEngine;
class SystemPrinting;
class ThumbnailLoader;
class Translator;
class UpdateProvider;
class UrlLauncher;
class UsbPrinterChannel;
class WindowsUpdateService;
struct FormatContext;

// Opens the security PIN prompt over `parent`; nothing when the user dismissed it.
using SecurityPinModal =
    std::function<QCoro::Task<std::optional<QString>>(QWidget *parent, SecurityPinReason reason)>;

// What the sheet that links an unknown code to a product does once it has closed.
struct BarcodeLinkActions
{
    // The user chose to create a new product with the code (as it stood).
    std::function<void(const QString &code)> onCreateNew;
    // The backend took the code as the barcode of the product with this id.
    std::function<void(const QString &productId)> onLinked;
};

// Offers to link `code`, which no product has, over `parent`; completes when the sheet has closed.
using BarcodeLinkModal =
    std::function<QCoro::Task<>(QWidget *parent, QString code, BarcodeLinkActions actions)>;

// Opens a sheet of another area over `parent`; completes when it has closed.
using SheetModal = std::function<QCoro::Task<>(QWidget *parent)>;

// Opens a sheet of another area that records something over `parent`; completes when it has
// closed, with true when it recorded.
using RecordingSheetModal = std::function<QCoro::Task<bool>(QWidget *parent)>;

// The application-wide objects that start-up creates once and keeps for the whole run. Every
// screen receives the context and reaches them through it; the context owns none of them. Start-up
// fills every member; a test fills those that the code under test reads.
struct AppContext
{
    // Platform and storage.
    const Clock *clock = nullptr;
    Preferences *preferences = nullptr;
    SecretStore *secrets = nullptr;
    Translator *translator = nullptr;
    FormatContext *format = nullptr;
    AppLifecycle *lifecycle = nullptr;

    // The host's plug-ins; any of them may be missing when the host did not register it.
    AudioPlayer *audio = nullptr;
    ConnectivityMonitor *connectivity = nullptr;
    FileSelector *fileSelector = nullptr;
    SystemPrinting *systemPrinting = nullptr;
    UrlLauncher *urlLauncher = nullptr;
    // Absent where the host has no USB printing: USB printers then report themselves unavailable.
    UsbPrinterChannel *usbPrinter = nullptr;
    // Absent where the platform has no Bluetooth printing: Bluetooth then counts as switched off.
    BluetoothPrinting *bluetoothPrinting = nullptr;
    // The cameras that scan codes; without it a scanner says the device cannot scan.
    CameraScanning *camera = nullptr;

    // Backend, local data and sync.
    ApiClient *api = nullptr;
    AppDatabase *database = nullptr;
    SyncEngine *syncEngine = nullptr;
    SaleSubmitter *saleSubmitter = nullptr;
    CachedProducts *cachedProducts = nullptr;
    CatalogLive *catalogLive = nullptr;
    // The one loader of product pictures, whose memory cache every thumbnail shares; without it
    // thumbnails show their placeholder.
    ThumbnailLoader *thumbnails = nullptr;

    // Change-notifying state holders.
    AuthProvider *auth = nullptr;
    AppStateProvider *appState = nullptr;
    UpdateProvider *update = nullptr;
    MaintenanceProvider *maintenance = nullptr;
    // Absent when the download location setting is refused.
    WindowsUpdateService *windowsUpdate = nullptr;
    PrintService *printService = nullptr;

    // The device's choices.
    DaySummaryPrefs *daySummaryPrefs = nullptr;
    PosLayoutPrefs *posLayoutPrefs = nullptr;
    PrinterPrefs *printerPrefs = nullptr;

    // The widget that application-wide dialogs open over; null until the root is shown and again
    // once it is gone.
    QPointer<QWidget> rootWindow;
    // Set by the sign-in feature when it registers its pages. Until it is set, or while there is no
    // root window, a request for the security PIN is answered with no PIN at once.
    SecurityPinModal showSecurityPinModal;
    // Set by the till feature when it registers its pages; until then an unknown code is refused.
    BarcodeLinkModal showBarcodeLinkSheet;
    // The count of the cash drawer at the end of the shop day; set by the till feature.
    SheetModal showDayCloseSheet;
    // A payment against the due of a customer picked in the sheet; set by the customers feature.
    RecordingSheetModal showReceivePaymentSheet;
    // A quick expense; set by the expenses feature.
    RecordingSheetModal showQuickExpenseSheet;
    // The signed-in user's name and phone; set by the profile feature.
    SheetModal showEditProfileDialog;
    // The card of this device's printers, for the settings; set by the printers feature. Until
    // it is set the settings show no printers card.
    std::function<QWidget *(bool wide)> makePrintersCard;

    // The answer of the HTTP client's security PIN hook.
    QCoro::Task<std::optional<QString>> promptSecurityPin(SecurityPinReason reason);
};

} // namespace corvanta
