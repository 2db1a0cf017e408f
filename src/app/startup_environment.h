#pragma once

#include "core/platform/app_lifecycle.h"
#include "core/platform/secret_store.h"
#include "core/services/update_service.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace corvanta {

class Clock;
class PluginRegistry;

// What start-up is given from outside the application: the command line, where the device keeps
// its files, and the platform's facilities. The program fills it from the system; tests and
// benchmarks put their own files and fakes in. Members left empty take the system's own.
struct StartupEnvironment
{
    // The program's arguments without its name ("--api-base URL").
    QStringList arguments;
    // Empty: the preferences file and the database file in the user's folders.
    QString preferencesPath;
    QString databasePath;
    // The device's preferred locales, most preferred first; empty: the system's.
    QStringList deviceLocales;
    // The host's plug-ins; the network connectivity plug-in must be among them.
    PluginRegistry *plugins = nullptr;
    // Null: the operating system's credential store.
    std::unique_ptr<SecretStore> secrets;
    // Null: the toolkit's application state.
    std::unique_ptr<AppLifecycle> lifecycle;
    // Null: the machine's clock.
    const Clock *clock = nullptr;
    // Empty: the update service's own check.
    std::function<UpdateStatus()> updateCheck;
};

} // namespace corvanta
