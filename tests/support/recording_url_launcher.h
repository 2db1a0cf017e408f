#pragma once

#include "core/platform/url_launcher.h"

#include <QList>

namespace corvanta::test {

// Records the links it was asked to open and answers `result`.
class RecordingUrlLauncher final : public UrlLauncher
{
public:
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return result;
    }

    QList<QUrl> opened;
    bool result = true;
};

} // namespace corvanta::test
