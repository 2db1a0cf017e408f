#pragma once

#include <chrono>

class QApplication;

namespace corvanta {

// The one switch every page change, dialog and animated element asks before it moves. Motion is
// off in the whole system, whatever the platform's own animation setting says, so every answer
// is the still form: elements appear, change and leave at once.
class AppMotion
{
public:
    enum class DialogAnimation { none, toolkitDefault };

    static bool isOff() { return true; }

    // Zero while motion is off, else the given duration.
    static std::chrono::milliseconds duration(std::chrono::milliseconds wanted);

    // How dialogs, sheets and notices enter and leave.
    static DialogAnimation dialog();

    // How long the switch between two pages takes.
    static std::chrono::milliseconds pageTransition();

    // Turns off the toolkit's own effects (animated menus, combo boxes, tool tips) and style
    // animations for the whole program, so that even widgets that never ask stay still.
    static void disableToolkitAnimations(QApplication &app);
};

} // namespace corvanta
