#pragma once

#include "core/app_context.h"
#include "core/i18n/translator.h"

#include "support/app_theme_setup.h"
#include "support/fake_camera.h"
#include "support/manual_clock.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace corvanta::test {

// What the scanner views need of the application: a clock the test moves, a translator and a
// camera facility that the test drives.
class ScannerTest : public ::testing::Test
{
protected:
    ScannerTest()
        // A real date: the first code is accepted however long ago the epoch was.
        : clock(Instant(std::chrono::seconds(1'760'000'000)))
    {
        installAppTheme();
        useLanguage(QStringLiteral("en"));
        app.clock = &clock;
        app.camera = &cameras;
    }

    void useLanguage(const QString &language)
    {
        translator = std::make_unique<Translator>(language);
        app.translator = translator.get();
    }

    // A top-level window of the given size holding `view` as the whole of it.
    void showInWindow(QWidget &view, QSize size, Qt::LayoutDirection direction = Qt::LeftToRight)
    {
        view.setLayoutDirection(direction);
        view.resize(size);
        view.show();
        // Focus moves only in the active window.
        QApplication::setActiveWindow(&view);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    ManualClock clock;
    FakeCameraScanning cameras;
    std::unique_ptr<Translator> translator;
    AppContext app;
};

} // namespace corvanta::test
