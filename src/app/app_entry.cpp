#include "app/app_entry.h"

#include "app/bootstrap.h"
#include "app/command_line_info.h"
#include "core/platform/platform_plugins.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <string>

namespace corvanta {

namespace {

// The root of a run that only answers "--help" or "--version": the text is printed, the event loop
// ends with 0 as soon as it runs, and the root goes before the host could show it.
QWidget *answeredRoot(const std::string &text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    auto *root = new QWidget;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [answered = QPointer<QWidget>(root)] {
            delete answered;
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    return root;
}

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
        if (const std::optional<std::string> text = corvanta::commandLineInformation(argc, argv))
            return corvanta::answeredRoot(*text);
        corvanta::StartupEnvironment environment;
        for (int i = 0; i < argc; ++i)
            environment.arguments.append(QString::fromUtf8(argv[i]));
        environment.plugins = &corvanta::platformPlugins();
        return corvanta::bootstrap(std::move(environment));
    } catch (...) {
        return nullptr;
    }
}
