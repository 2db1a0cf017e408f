#pragma once

#include "support/fake_system_printing.h"
#include "support/outbox_backend.h"
#include "support/settled_layout.h"
#include "support/startup_fixture.h"

#include <QApplication>

#include <memory>

namespace corvanta::test {

// The program of the owner of store "s1" of an Indian shop, whose session the last run left, with
// a system printing facility that records its jobs and a backend whose outbox answers like the
// real one.
class ShopTest : public StartupTest
{
protected:
    static constexpr int kDesktopWidth = 1280;

    ShopTest()
    {
        auto printing = std::make_unique<FakeSystemPrinting>();
        systemPrinting = printing.get();
        plugins.add(QString(SystemPrinting::kPluginName), std::move(printing));
        saveOwnerSession();
    }

    ~ShopTest() override
    {
        root.reset();
        // The last dialog's closing reaches its waiting task through the event queue.
        QCoreApplication::sendPostedEvents();
    }

    void resize(int width, int height)
    {
        root->resize(width, height);
        QApplication::setActiveWindow(root.get());
        // Keys go to the window itself when the offscreen platform leaves it inactive.
        (void)QTest::qWaitForWindowActive(root.get(), 1000);
    }

    // Resizes the window and waits until it has taken the size and laid itself out; once more
    // after the page has rearranged, since the wider arrangement may have held the window wider.
    void resizeAndSettle(int width, int height)
    {
        const QSize size(width, height);
        for (int pass = 0; pass < 2; ++pass) {
            resize(width, height);
            (void)QTest::qWaitFor([&] { return root->size() == size; }, pass == 0 ? 300 : 1000);
            waitForSettledLayout(*root);
            if (root->size() == size)
                return;
        }
    }

    FakeSystemPrinting *systemPrinting = nullptr;
    OutboxBackend outbox{backend};
};

} // namespace corvanta::test
