#pragma once

#include "support/layout_check.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

namespace corvanta::test {

// Waits until the window's layout has settled into one without faults, for screens that lay out
// in several passes after their data arrives (rows, then the page around them): a fault gone a
// few frames later is never seen. Whatever remains is reported by saveCheckedPicture.
inline void waitForSettledLayout(const QWidget &widget, int timeoutMs = 1000)
{
    // Widgets just added to a shown layout show themselves by a queued call.
    QCoreApplication::sendPostedEvents();
    (void)QTest::qWaitFor(
        [&widget] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return layoutFaults(*widget.window()).isEmpty();
        },
        timeoutMs);
}

} // namespace corvanta::test
