/*
 * The first call applies the light theme through qApp, so a QApplication must exist by then.
 */
#include "support/app_theme_setup.h"

#include "core/theme/app_theme.h"

#include <QApplication>

namespace corvanta::test {

void installAppTheme()
{
    static const bool installed = [] {
        AppTheme::lightTheme().install(*qApp);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace corvanta::test
