#pragma once

#include "app/startup_environment.h"
#include "core/app_context.h"
#include "core/shop/money_format.h"

#include <memory>

class QNetworkAccessManager;

namespace corvanta {

class ApiClient;
class AppDatabase;
class AppStateProvider;
class AuthProvider;
class BluetoothPrinting;
class CachedProducts;
class CatalogLive;
class DaySummaryPrefs;
class MaintenanceProvider;
class PosLayoutPrefs;
class Preferences;
class PrinterPrefs;
class PrintService;
class SaleSubmitter;
class SyncEngine;
class ThumbnailLoader;
class Translator;
class UpdateLauncher;
class UpdateProvider;
class WindowsUpdateService;

// The application-wide objects of one run. Creating it is the start-up up to the screens: it
// opens the preferences (setting aside a file that does not parse), loads the translations,
// creates the objects in a fixed order, binds the hooks through which the session and the HTTP
// client reach the rest of the system, and starts the sync engine and the live catalogue. Every
// hook is bound before the event loop runs again, so the session load that the session starts
// at once always finds them. Throws when a step fails.
class AppRuntime
{
public:
    explicit AppRuntime(StartupEnvironment environment);
    ~AppRuntime();
    AppRuntime(const AppRuntime &) = delete;
    AppRuntime &operator=(const AppRuntime &) = delete;

    AppContext &context() { return _context; }

private:
    void bindSessionHooks();
    void bindClientHooks();
    void startWindowsUpdate();

    StartupEnvironment _environment;
    std::unique_ptr<Preferences> _preferences;
    std::unique_ptr<ApiClient> _api;
    std::unique_ptr<Translator> _translator;
    FormatContext _format;
    std::unique_ptr<DaySummaryPrefs> _daySummaryPrefs;
    std::unique_ptr<PosLayoutPrefs> _posLayoutPrefs;
    std::unique_ptr<PrinterPrefs> _printerPrefs;
    std::unique_ptr<BluetoothPrinting> _bluetoothPrinting;
    std::unique_ptr<CameraScanning> _camera;
    std::unique_ptr<PrintService> _printService;
    std::unique_ptr<AppDatabase> _database;
    std::unique_ptr<SyncEngine> _syncEngine;
    std::unique_ptr<SaleSubmitter> _saleSubmitter;
    std::unique_ptr<AuthProvider> _auth;
    std::unique_ptr<AppStateProvider> _appState;
    std::unique_ptr<UpdateProvider> _update;
    std::unique_ptr<MaintenanceProvider> _maintenance;
    std::unique_ptr<UpdateLauncher> _updateLauncher;
    std::unique_ptr<WindowsUpdateService> _windowsUpdate;
    std::unique_ptr<CachedProducts> _cachedProducts;
    std::unique_ptr<CatalogLive> _catalogLive;
    std::unique_ptr<QNetworkAccessManager> _pictureNetwork;
    std::unique_ptr<ThumbnailLoader> _thumbnails;
    AppContext _context;
};

} // namespace corvanta
