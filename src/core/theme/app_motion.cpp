/*
 * Turns the answer of AppMotion::isOff() into durations and dialog modes, and switches off the
 * toolkit's own effects.
 */
#include "core/theme/app_motion.h"

#include <QApplication>

namespace corvanta {

std::chrono::milliseconds AppMotion::duration(std::chrono::milliseconds wanted)
{
    return isOff() ? std::chrono::milliseconds(0) : wanted;
}

AppMotion::DialogAnimation AppMotion::dialog()
{
    return isOff() ? DialogAnimation::none : DialogAnimation::toolkitDefault;
}

std::chrono::milliseconds AppMotion::pageTransition()
{
    // Zero without asking isOff(), so flipping that switch alone leaves page changes instant.
    return std::chrono::milliseconds(0);
}

void AppMotion::disableToolkitAnimations(QApplication &app)
{
    app.setEffectEnabled(Qt::UI_General, false);
}

} // namespace corvanta
