/*
 * Keeps the plug-ins in a vector searched from the front, which also preserves the registration
 * order for names().
 */
#include "core/platform/plugin_registry.h"

#include <stdexcept>

namespace corvanta {

void PluginRegistry::add(const QString &name, std::unique_ptr<PlatformPlugin> plugin)
{
    // Checked before the push, so a refused name leaves the registry unchanged.
    if (find(name) != nullptr)
        throw std::invalid_argument("a platform plug-in is already registered as " +
                                    name.toStdString());
    _entries.push_back({name, std::move(plugin)});
}

PlatformPlugin *PluginRegistry::find(const QString &name) const
{
    // Names must match exactly, letter case included.
    for (const Entry &entry : _entries) {
        if (entry.name == name)
            return entry.plugin.get();
    }
    return nullptr;
}

QStringList PluginRegistry::names() const
{
    QStringList result;
    for (const Entry &entry : _entries)
        result.append(entry.name);
    return result;
}

} // namespace corvanta
