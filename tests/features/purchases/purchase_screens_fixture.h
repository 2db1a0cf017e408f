#pragma once

#include "core/i18n/translator.h"
#include "support/checked_picture.h"
#include "support/shop_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTest>

namespace corvanta::test {

// The owner's program opened on a page of the purchases area, with the backend's answers set by
// the test.
class PurchaseScreensTest : public ShopTest
{
protected:
    template <typename Screen>
    Screen &openAt(const QString &location, int width = kDesktopWidth, int height = 860)
    {
        // A test may have started the program to fill its database before the first page.
        if (!root)
            start();
        if (!root->isVisible())
            root->show();
        resize(width, height);
        app().router().go(location);
        // The page left goes first, so that only the new one is found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Screen *screen = nullptr;
        if (!QTest::qWaitFor([&] { return (screen = root->findChild<Screen *>()) != nullptr; },
                             5000))
            throw std::runtime_error("the page did not open");
        waitForSettledLayout(*root);
        return *screen;
    }

    template <typename Widget = QAbstractButton>
    Widget *find(const char *name)
    {
        return root->findChild<Widget *>(QString::fromLatin1(name));
    }

    void click(const char *name)
    {
        auto *button = find<QWidget>(name);
        if (!button)
            throw std::runtime_error(std::string("no ") + name);
        // A check box takes clicks on its box and label only, not across its whole row.
        if (auto *check = qobject_cast<QCheckBox *>(button))
            check->click();
        else
            QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Pictures at the desktop and phone sizes in English and Arabic.
    void savePictures(const QString &name)
    {
        for (const char *language : {"en", "ar"}) {
            context().translator->setLanguage(QString::fromLatin1(language));
            for (const auto &[width, height] : {std::pair{1280, 720}, std::pair{400, 800}}) {
                resizeAndSettle(width, height);
                const QString file = QStringLiteral("%1-%2x%3-%4.png")
                                         .arg(name)
                                         .arg(width)
                                         .arg(height)
                                         .arg(QString::fromLatin1(language));
                saveCheckedPicture(*root, file);
            }
        }
        context().translator->setLanguage(QStringLiteral("en"));
    }
};

} // namespace corvanta::test
