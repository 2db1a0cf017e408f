#include "app/app_entry.h"

#include "core/platform/platform_plugins.h"

#include <QCoreApplication>
#include <QLabel>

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
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    auto *root = new QLabel(QStringLiteral("Corvanta"));
    root->setAlignment(Qt::AlignCenter);
    return root;
}
