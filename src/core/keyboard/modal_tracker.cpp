/*
 * Asks Qt for an open pop-up or modal widget first, then looks for a ModalSheet among the children
 * of each visible top-level window.
 */
#include "core/keyboard/modal_tracker.h"

#include "core/widgets/modal_sheet.h"

#include <QApplication>

namespace corvanta {

bool isModalOpen()
{
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->isVisible())
            continue;
        const QList<ModalSheet *> sheets = window->findChildren<ModalSheet *>();
        for (const ModalSheet *sheet : sheets) {
            // A sheet that exists but is hidden does not count.
            if (sheet->isVisible())
                return true;
        }
    }
    return false;
}

} // namespace corvanta
