#pragma once

namespace corvanta {

// The common base of the facilities that the host registers by name (see PluginRegistry).
class PlatformPlugin
{
public:
    virtual ~PlatformPlugin() = default;
};

} // namespace corvanta
