#include "app/app_entry.h"

#include "app/bootstrap.h"
#include "core/platform/platform_plugins.h"

#include <QCoreApplication>
#include <QWidget>

namespace corvanta {

namespace {

// The plug-ins are toolkit objects: they go while the application object still exists.
void releasePlatformPlugins()
{
    platformPlugins() = PluginRegistry();
}

} // namespace

PluginRegistry &platformPlugins()
{
    static PluginRegistry registry;
    return registry;
}

} // namespace corvanta

extern "C" void corvanta_register_platform_plugins()
{
    // A second call must not throw out of the entry for names that are taken.
    if (!corvanta::platformPlugins().names().isEmpty())
        return;
    corvanta::registerPlatformPlugins(corvanta::platformPlugins());
    qAddPostRoutine(corvanta::releasePlatformPlugins);
}

extern "C" QWidget *corvanta_create_root(int argc, const char *const *argv)
{
    // Nothing may be thrown across the library's edge.
    try {
        corvanta::StartupEnvironment environment;
        for (int i = 0; i < argc; ++i)
            environment.arguments.append(QString::fromUtf8(argv[i]));
        environment.plugins = &corvanta::platformPlugins();
        return corvanta::bootstrap(std::move(environment));
    } catch (...) {
        return nullptr;
    }
}
