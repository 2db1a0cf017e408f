/*
 * Passes valid URLs to the desktop; invalid ones give false straight away.
 */
#include "core/platform/qt_url_launcher.h"

#include <QDesktopServices>

namespace corvanta {

bool QtUrlLauncher::openUrl(const QUrl &url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace corvanta
