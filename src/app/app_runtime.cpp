#include "app/app_runtime.h"

#include "core/db/app_database.h"
#include "core/i18n/device_locale.h"
#include "core/i18n/translator.h"
#include "core/layout/outbox_handover_flow.h"
#include "core/network/api_base_address.h"
#include "core/network/api_client.h"
#include "core/network/thumbnail_loader.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_live.h"
#include "core/platform/app_version.h"
#include "core/platform/audio_player.h"
#include "core/platform/camera/qt_camera_scanning.h"
#include "core/platform/clock.h"
#include "core/platform/connectivity_monitor.h"
#include "core/platform/file_selector.h"
#include "core/platform/keychain_secret_store.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/prefs_recovery.h"
#include "core/platform/qt_app_lifecycle.h"
#include "core/platform/system_printing.h"
#include "core/platform/url_launcher.h"
#include "core/platform/usb_printer_channel.h"
#include "core/printing/bluetooth_printing.h"
#include "core/printing/platform_bluetooth.h"
#include "core/printing/print_service.h"
#include "core/printing/printer_prefs.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/providers/maintenance_provider.h"
#include "core/providers/update_provider.h"
#include "core/services/day_summary_prefs.h"
#include "core/services/pos_layout_prefs.h"
#include "core/services/update_launcher.h"
#include "core/services/windows_update_service.h"
#include "core/sync/outbox_owner.h"
#include "core/sync/sale_submitter.h"
#include "core/sync/sync_engine.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QNetworkAccessManager>
#include <QPointer>

#include <stdexcept>

namespace corvanta {

namespace {

QString pathOr(const QString &path, QString (*defaultPath)())
{
    return path.isEmpty() ? defaultPath() : path;
}

void fillDefaults(StartupEnvironment &environment)
{
    static const SystemClock systemClock;
    if (!environment.clock)
        environment.clock = &systemClock;
    if (!environment.secrets)
        environment.secrets = std::make_unique<KeychainSecretStore>(QStringLiteral("Corvanta"),
                                                                    QStringLiteral("auth_token"));
    if (!environment.lifecycle)
        environment.lifecycle = std::make_unique<QtAppLifecycle>();
    if (!environment.updateCheck)
        environment.updateCheck = UpdateService::checkUpdateStatus;
}

template <typename Plugin>
Plugin *pluginOf(const StartupEnvironment &environment)
{
    return environment.plugins ? environment.plugins->find<Plugin>() : nullptr;
}

// The new owner's data replaces the previous user's before anything is sent for the new session.
// What other users left waiting is offered to an owner or admin afterwards, without holding up
// the sign-in.
QCoro::Task<> beginSignedInSession(QString userId, AppDatabase &database, Preferences &preferences,
                                   QPointer<SyncEngine> engine,
                                   QPointer<DaySummaryPrefs> daySummary, AppContext *context)
{
    co_await claimOutboxFor(userId, database, preferences);
    if (engine) {
        engine->setSessionUser(userId);
        engine->resumeAfterLogin();
    }
    if (daySummary)
        daySummary->clearSeen();
    askOutboxHandover(context->rootWindow, context);
}

QCoro::Task<> logoutReportingFailures(QPointer<AuthProvider> auth, QString messageKey)
{
    try {
        if (auth)
            co_await auth->logout(messageKey);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("AuthProvider.logout"));
    }
}

// Started before the session reads the token, and ordered before that read by the store.
QCoro::Task<> removeSavedToken(SecretStore &secrets)
{
    try {
        co_await secrets.remove();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("removeSavedToken"));
    }
}

QCoro::Task<> adoptReportingFailures(QFuture<int> adoption)
{
    try {
        co_await adoption;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("adoptUnownedRows"));
    }
}

// The saved session's user sends that user's rows, those queued before rows recorded their user
// included; the adoption is issued before the first drain reads the outbox.
void startSending(SyncEngine &engine, AuthProvider &auth, AppDatabase &database,
                  const Preferences &preferences)
{
    if (const std::optional<UserInfo> &user = auth.user()) {
        adoptReportingFailures(adoptUnownedRows(user->id, database, preferences));
        engine.setSessionUser(user->id);
    }
    engine.start();
}

// Before the saved session is loaded the client sends no token, and the backend's refusal would
// stop the engine until the next sign-in: the first drain waits for the session.
void startWhenSessionLoaded(SyncEngine &engine, AuthProvider &auth, AppDatabase &database,
                            const Preferences &preferences)
{
    const auto begin = [&engine, &auth, &database, &preferences] {
        startSending(engine, auth, database, preferences);
    };
    if (auth.isInitialized()) {
        begin();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(&auth, &AuthProvider::changed, &engine, [connection, &auth, begin] {
            if (!auth.isInitialized())
                return;
            QObject::disconnect(*connection);
            begin();
        });
}

// Where the maker publishes the Windows installers and their manifest: a setting, from the
// environment variable CORVANTA_DOWNLOAD_URL, else the preference "update_download_url", else the
// maker's site.
QUrl updateDownloadLocation(const Preferences &preferences)
{
    if (const QString address = qEnvironmentVariable("CORVANTA_DOWNLOAD_URL"); !address.isEmpty())
        return QUrl(address);
    return QUrl(preferences.getString(QStringLiteral("update_download_url"))
                    .value_or(QStringLiteral("https://corvanta.app")));
}

} // namespace

AppRuntime::AppRuntime(StartupEnvironment environment)
    : _environment(std::move(environment))
{
    fillDefaults(_environment);
    const Clock &clock = *_environment.clock;
    SecretStore &secrets = *_environment.secrets;
    AppLifecycle &lifecycle = *_environment.lifecycle;
    ConnectivityMonitor *connectivity = pluginOf<ConnectivityMonitor>(_environment);
    if (!connectivity)
        throw std::runtime_error("the network connectivity plug-in is not registered");

    // A file that does not parse is set aside with the session it held; the token kept apart
    // from it goes too, so the user starts signed out.
    bool preferencesSetAside = false;
    _preferences = recoverCorruptPrefs(
        pathOr(_environment.preferencesPath, Preferences::defaultPath), &preferencesSetAside);
    if (preferencesSetAside)
        removeSavedToken(secrets);
    _api = std::make_unique<ApiClient>(
        ApiClientSettings{resolveApiBase(_environment.arguments, *_preferences)}, secrets,
        *_preferences, clock);

    // A language the user chose wins over the device's.
    const QString deviceLanguage = _environment.deviceLocales.isEmpty()
                                       ? detectDeviceLocale()
                                       : detectDeviceLocale(_environment.deviceLocales);
    _translator = std::make_unique<Translator>(*_preferences, deviceLanguage);
    _format.language = _translator->language();
    QObject::connect(_translator->notifier(), &TranslatorNotifier::languageChanged,
                     _translator->notifier(),
                     [this](const QString &language) { _format.language = language; });
    _daySummaryPrefs = std::make_unique<DaySummaryPrefs>(*_preferences);
    _posLayoutPrefs = std::make_unique<PosLayoutPrefs>(*_preferences);
    _printerPrefs = std::make_unique<PrinterPrefs>(*_preferences);

    _database = std::make_unique<AppDatabase>(
        pathOr(_environment.databasePath, AppDatabase::defaultPath), clock);
    _syncEngine = std::make_unique<SyncEngine>(*_database, *_api, *connectivity, lifecycle, clock);
    _saleSubmitter = std::make_unique<SaleSubmitter>(*_database, *_syncEngine, clock);

    // The session starts loading on the next turn of the event loop: the hooks below are bound
    // before it can finish.
    _auth = std::make_unique<AuthProvider>(*_preferences, secrets, *_api, _format, clock);
    _appState = std::make_unique<AppStateProvider>(_api->cache());
    _update = std::make_unique<UpdateProvider>(_environment.updateCheck);
    _maintenance = std::make_unique<MaintenanceProvider>(*_api);
    startWindowsUpdate();
    bindSessionHooks();
    bindClientHooks();

    startWhenSessionLoaded(*_syncEngine, *_auth, *_database, *_preferences);

    AuthProvider *auth = _auth.get();
    AppStateProvider *appState = _appState.get();
    _cachedProducts = std::make_unique<CachedProducts>(_database.get(), *_api,
                                                       [auth] { return auth->activeStoreId(); });
    _catalogLive = std::make_unique<CatalogLive>(
        *_cachedProducts, *_api, lifecycle,
        CatalogLive::Session{[auth] { return auth->isAuthenticated(); },
                             [appState] { return appState->storeGeneration(); }});
    _catalogLive->reconcileOn(auth, &AuthProvider::changed);
    _catalogLive->reconcileOn(appState, &AppStateProvider::changed);
    _catalogLive->attach();

    _context.clock = &clock;
    _context.preferences = _preferences.get();
    _context.secrets = &secrets;
    _context.translator = _translator.get();
    _context.format = &_format;
    _context.lifecycle = &lifecycle;
    _context.audio = pluginOf<AudioPlayer>(_environment);
    _context.connectivity = connectivity;
    _context.fileSelector = pluginOf<FileSelector>(_environment);
    _context.systemPrinting = pluginOf<SystemPrinting>(_environment);
    _context.urlLauncher = pluginOf<UrlLauncher>(_environment);
    _context.usbPrinter = pluginOf<UsbPrinterChannel>(_environment);
    _bluetoothPrinting = makePlatformBluetoothPrinting(_context.urlLauncher);
    _context.bluetoothPrinting = _bluetoothPrinting.get();
    // A host may bring its own cameras (a test feeds pictures); otherwise Qt's are used.
    _context.camera = pluginOf<CameraScanning>(_environment);
    if (!_context.camera) {
        _camera = std::make_unique<QtCameraScanning>();
        _context.camera = _camera.get();
    }
    _context.api = _api.get();
    _context.database = _database.get();
    _context.syncEngine = _syncEngine.get();
    _context.saleSubmitter = _saleSubmitter.get();
    _context.cachedProducts = _cachedProducts.get();
    _context.catalogLive = _catalogLive.get();
    _context.auth = auth;
    _context.appState = appState;
    _context.update = _update.get();
    _context.maintenance = _maintenance.get();
    _context.windowsUpdate = _windowsUpdate.get();
    _context.daySummaryPrefs = _daySummaryPrefs.get();
    _context.posLayoutPrefs = _posLayoutPrefs.get();
    _context.printerPrefs = _printerPrefs.get();
    _printService = std::make_unique<PrintService>(_context);
    _context.printService = _printService.get();
    // Product pictures are fetched without the session's headers, on connections of their own so
    // that a screen full of pictures never holds up the backend's requests.
    _pictureNetwork = std::make_unique<QNetworkAccessManager>();
    _thumbnails = std::make_unique<ThumbnailLoader>(*_pictureNetwork);
    _context.thumbnails = _thumbnails.get();
}

AppRuntime::~AppRuntime()
{
    // A request still open fails as cancelled, and the code waiting on it runs on: it does so
    // now, while the translator, the providers and the outbox it may reach still exist.
    if (_api)
        _api->cancelOpenRequests();
}

void AppRuntime::startWindowsUpdate()
{
    _updateLauncher = std::make_unique<SystemUpdateLauncher>();
    try {
        _windowsUpdate = std::make_unique<WindowsUpdateService>(
            WindowsUpdateSettings{updateDownloadLocation(*_preferences),
                                  appVersionOf(QCoreApplication::applicationVersion()).build,
                                  QString()},
            *_updateLauncher);
    } catch (const std::invalid_argument &) {
        // A refused download location only costs the update offer, never the start.
        ErrorReporter::report(std::current_exception(), QStringLiteral("Windows update setting"));
    }
}

void AppRuntime::bindSessionHooks()
{
    AppDatabase *database = _database.get();
    Preferences *preferences = _preferences.get();
    SyncEngine *engine = _syncEngine.get();
    DaySummaryPrefs *daySummary = _daySummaryPrefs.get();
    AppContext *context = &_context;
    _auth->setOnSignedIn([database, preferences, engine, daySummary, context](QString userId) {
        return beginSignedInSession(std::move(userId), *database, *preferences, engine, daySummary,
                                    context);
    });
    AppStateProvider *appState = _appState.get();
    // Nothing is queued or sent while the identity changes.
    _auth->setOnIdentityChange([appState, engine] {
        appState->resetForIdentityChange();
        engine->setSessionUser(std::nullopt);
    });
}

void AppRuntime::bindClientHooks()
{
    AuthProvider *auth = _auth.get();
    // A refusal while nobody is signed in (a wrong password) has no session to end, and its
    // message would otherwise greet the next visit of the sign-in page.
    const auto endSession = [auth](const QString &messageKey) {
        if (auth->token())
            logoutReportingFailures(auth, messageKey);
    };
    _api->initialize([endSession] { endSession(QStringLiteral("auth.sessionExpired")); });
    AppContext *context = &_context;
    _api->setSecurityPinPrompt(
        [context](SecurityPinReason reason) { return context->promptSecurityPin(reason); });
    _api->setForcedLogoutHook(endSession);
    MaintenanceProvider *maintenance = _maintenance.get();
    _api->setMaintenanceHook([maintenance](const QString &message, bool custom) {
        maintenance->report(message, custom);
    });
    _api->setOrgCountryHook([auth](const QString &country) { auth->checkOrgCountry(country); });
}

} // namespace corvanta
