#include "host/run_host.h"

#include "host/host_window.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>

namespace corvanta {

namespace {

QWidget *startApplication(const AppEntry &entry, const std::vector<std::string> &arguments)
{
    if (entry.registerPlatformPlugins == nullptr || entry.createRoot == nullptr)
        return nullptr;
    entry.registerPlatformPlugins();
    std::vector<const char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    return entry.createRoot(static_cast<int>(arguments.size()), argv.data());
}

} // namespace

int runHost(const AppEntry &entry, const std::vector<std::string> &arguments)
{
    QWidget *root = startApplication(entry, arguments);
    if (root == nullptr) {
        std::fputs("Failed to create view controller.\n", stderr);
        return 1;
    }
    HostWindow window;
    window.setContent(root);
    // Shown once the loop runs: a run that only answers its arguments has ended it, and taken its
    // root, by then.
    QMetaObject::invokeMethod(
        &window,
        [&window, content = QPointer<QWidget>(root)] {
            if (content)
                window.show();
        },
        Qt::QueuedConnection);
    return QApplication::exec();
}

} // namespace corvanta
