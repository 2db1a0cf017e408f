#pragma once

#include "support/layout_check.h"
#include "support/test_output.h"
#include "support/untranslated_texts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace corvanta::test {

// Saves a picture of the widget for a person to look at, once its window shows no fault a
// person would see there (see layoutFaults) and, in another language than English, no English
// text that has a translation (see untranslatedTexts) but the given texts of outside data.
inline void saveCheckedPicture(QWidget &widget, const QString &fileName,
                               const QStringList &dataTexts = {})
{
    // A person sees the window once its pending layout requests are done (a label whose text
    // just changed has asked for room, and the event loop gives it before the next paint).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Grabbed first: drawing a window that was never shown lays it out.
    const QPixmap picture = widget.grab();
    EXPECT_EQ(layoutFaults(*widget.window()), QStringList()) << fileName.toStdString();
    EXPECT_EQ(untranslatedTexts(*widget.window(), dataTexts), QStringList())
        << fileName.toStdString();
    const QString file = outputPath(fileName);
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

} // namespace corvanta::test
