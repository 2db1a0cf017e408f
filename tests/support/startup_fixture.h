#pragma once

#include "app/bootstrap.h"
#include "app/corvanta_app.h"
#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/platform/plugin_registry.h"
#include "core/providers/auth_provider.h"
#include "core/router/router.h"

#include "support/backend_fixture.h"
#include "support/fake_app_lifecycle.h"
#include "support/fake_connectivity_monitor.h"
#include "support/session_fixture.h"
#include "support/untranslated_texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace corvanta::test {

// The program started as the host starts it, over files in a fresh folder, against a fake backend,
// with an in-memory credential store, a fake network monitor and life cycle, and a clock that the
// test moves. Each start reads the credential store as `secrets` holds it then.
class StartupTest : public ::testing::Test, public BackendEnvironment
{
protected:
    StartupTest()
        : BackendEnvironment({.now = kNow})
    {
        plugins.add(QString(ConnectivityMonitor::kPluginName),
                    std::make_unique<FakeConnectivityMonitor>());
    }

    StartupEnvironment environment()
    {
        StartupEnvironment environment;
        environment.arguments = {QStringLiteral("--api-base"), backend.baseUrl().toString()};
        environment.preferencesPath = preferencesPath();
        environment.databasePath = databasePath();
        environment.deviceLocales = {QStringLiteral("en-US")};
        environment.plugins = &plugins;
        environment.secrets = std::make_unique<MemorySecretStore>(secrets.cached());
        environment.lifecycle = std::make_unique<FakeAppLifecycle>();
        environment.clock = &clock;
        const UpdateStatus status = updateStatus;
        environment.updateCheck = [status] { return status; };
        return environment;
    }

    // The root view, as the host receives it.
    QWidget *bootstrapRoot()
    {
        root.reset(bootstrap(environment()));
        return root.get();
    }

    // Starts the program and waits until the saved session has loaded.
    CorvantaApp &start()
    {
        auto *app = qobject_cast<CorvantaApp *>(bootstrapRoot());
        if (!app)
            throw std::runtime_error("the program did not start");
        if (!QTest::qWaitFor([app] { return app->context().auth->isInitialized(); }, 5000))
            throw std::runtime_error("the session did not load");
        setProgramTranslator(app->context().translator);
        return *app;
    }

    ~StartupTest() override { setProgramTranslator(nullptr); }

    CorvantaApp &app() { return *static_cast<CorvantaApp *>(root.get()); }
    AppContext &context() { return app().context(); }

    // Switches the language and lets the program write its texts anew: the window hears of the
    // change on the next turn of the event loop, and its pages rebuild on the turn after that.
    void switchLanguage(const QString &language)
    {
        context().translator->setLanguage(language);
        for (int turn = 0; turn < 2; ++turn)
            QCoreApplication::sendPostedEvents();
    }
    QString location() { return app().router().currentLocation().toString(); }

    // An owner's session in store "s1" as the previous run left it.
    void saveOwnerSession()
    {
        saveSession(user(QStringLiteral("u-1")), {store(QStringLiteral("s1"))});
    }

    // A session as the previous run left it: the token in the credential store, the rest in the
    // preferences; the first store is the active one.
    void saveSession(const UserInfo &who, const QList<StoreInfo> &stores)
    {
        secrets = MemorySecretStore(validToken());
        Preferences preferences(preferencesPath());
        preferences.setString(QStringLiteral("auth_user"),
                              QString::fromUtf8(toJsonBytes(who.toJson())));
        QStringList texts;
        for (const StoreInfo &each : stores)
            texts.append(QString::fromUtf8(toJsonBytes(each.toJson())));
        preferences.setStringList(QStringLiteral("auth_stores"), texts);
        preferences.setString(QStringLiteral("active_store_id"), stores.constFirst().id);
    }

    // Ends the running program and leaves the next start an owner's saved session, or none.
    void beginAgain(bool withSavedSession)
    {
        root.reset();
        QFile::remove(preferencesPath());
        secrets = MemorySecretStore();
        if (withSavedSession)
            saveOwnerSession();
    }

    QString databasePath() const { return dir.filePath(QStringLiteral("kestrova.sqlite")); }

    PluginRegistry plugins;
    UpdateStatus updateStatus = UpdateStatus::upToDate;
    std::unique_ptr<QWidget> root;
};

} // namespace corvanta::test
