#pragma once

#include "core/platform/platform_plugin.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace corvanta {

// The platform facilities by name, in the order the host registered them. The application finds
// each through its interface's name (`find<UrlLauncher>()`), never through a concrete class.
class PluginRegistry
{
public:
    // Throws std::invalid_argument when the name is taken.
    void add(const QString &name, std::unique_ptr<PlatformPlugin> plugin);

    PlatformPlugin *find(const QString &name) const;

    // The plug-in registered under the interface's name, or nullptr when it is missing or is not
    // of that interface.
    template <typename Interface>
    Interface *find() const
    {
        return dynamic_cast<Interface *>(find(QString(Interface::kPluginName)));
    }

    QStringList names() const;

private:
    struct Entry
    {
        QString name;
        std::unique_ptr<PlatformPlugin> plugin;
    };
    std::vector<Entry> _entries;
};

} // namespace corvanta
