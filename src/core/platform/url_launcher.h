#pragma once

#include "core/platform/platform_plugin.h"

#include <QLatin1StringView>
#include <QUrl>

namespace corvanta {

// Opens links outside the program (chats, phone numbers, web pages) in the application the
// system chooses for them.
class UrlLauncher : public PlatformPlugin
{
public:
    static constexpr QLatin1StringView kPluginName{"url_launching"};

    // False when the link could not be handed over.
    virtual bool openUrl(const QUrl &url) = 0;
};

} // namespace corvanta
