#include "host/run_host.h"

#include "host/host_window.h"

#include <QApplication>

#include <cstdio>

namespace corvanta {

int runHost(CreateRootFunction createRoot, const std::vector<std::string> &arguments)
{
    std::vector<const char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);

    QWidget *root = createRoot != nullptr
                        ? createRoot(static_cast<int>(arguments.size()), argv.data())
                        : nullptr;
    if (root == nullptr) {
        std::fputs("Failed to create view controller.\n", stderr);
        return 1;
    }
    HostWindow window;
    window.setContent(root);
    window.show();
    return QApplication::exec();
}

} // namespace corvanta
