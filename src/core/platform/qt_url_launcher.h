/*
 * Declares the stateless URL launcher that uses the toolkit's desktop services.
 */
#pragma once

#include "core/platform/url_launcher.h"

namespace corvanta {

class QtUrlLauncher final : public UrlLauncher
{
public:
    bool openUrl(const QUrl &url) override;
};

} // namespace corvanta
