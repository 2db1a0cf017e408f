#pragma once

#include "support/layout_check.h"
#include "support/test_output.h"

#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace corvanta::test {

// Saves a picture of the widget for a person to look at, once its window shows no fault a
// person would see there (see layoutFaults).
inline void saveCheckedPicture(QWidget &widget, const QString &fileName)
{
    // Grabbed first: drawing a window that was never shown lays it out.
    const QPixmap picture = widget.grab();
    EXPECT_EQ(layoutFaults(*widget.window()), QStringList()) << fileName.toStdString();
    const QString file = outputPath(fileName);
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

} // namespace corvanta::test
