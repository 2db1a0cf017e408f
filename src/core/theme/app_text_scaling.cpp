/*
 * Reads the system's text size factor and, as a separate step, caps a factor at kMaxScale.
 */
#include "core/theme/app_text_scaling.h"

#include <QtGlobal>

#include <algorithm>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace corvanta::AppTextScaling {

double clamp(double systemScale)
{
    return std::min(systemScale, kMaxScale);
}

double systemScale()
{
#ifdef Q_OS_WIN
    // "Make text bigger" in the accessibility settings, in percent (100 to 225).
    const QSettings accessibility(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Accessibility"),
        QSettings::NativeFormat);
    const double percent = accessibility.value(QStringLiteral("TextScaleFactor"), 100).toDouble();
    // A value that is not a number converts to 0 and falls back to 1. 150 gives 1.5, which clamp()
    // would cut to 1.3.
    return percent > 0 ? percent / 100.0 : 1.0;
#else
    return 1.0;
#endif
}

} // namespace corvanta::AppTextScaling
