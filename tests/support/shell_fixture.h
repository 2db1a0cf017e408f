#pragma once

#include "core/layout/app_layout.h"
#include "core/layout/nav_tile.h"
#include "core/screens/shop_splash.h"
#include "support/startup_fixture.h"

#include "support/test_output.h"

#include <QPainter>

#include <QStackedWidget>

namespace corvanta::test {

class AppShellTest : public StartupTest
{
protected:
    // Starts the program signed in with the roles, shown at the size, and waits for the shell.
    AppLayout &startSignedIn(const QList<Role> &roles, QSize size = {1280, 900},
                             QList<StoreInfo> stores = {store(QStringLiteral("s1"))})
    {
        UserInfo who = user(QStringLiteral("u-1"));
        who.name = QStringLiteral("Amina Rahman");
        who.setRoles(roles);
        saveSession(who, stores);
        start();
        root->resize(size);
        root->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(root.get()));
        AppLayout *shell = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (shell = root->findChild<AppLayout *>()); }));
        QCoreApplication::processEvents();
        return *shell;
    }

    QStringList sidebarPaths()
    {
        QStringList paths;
        for (const NavTile *tile :
             root->findChild<QWidget *>(QStringLiteral("sidebar"))->findChildren<NavTile *>())
            paths.append(tile->item().path);
        return paths;
    }

    QWidget *currentPage(AppLayout &shell) { return shell.pageArea()->currentWidget(); }

    void go(const QString &location)
    {
        app().router().go(location);
        QCoreApplication::processEvents();
    }

    // Takes away the announcement of the store in use, which covers the shell at start.
    void dismissAnnouncement()
    {
        auto *announcement = root->findChild<ShopSplash *>();
        announcement->dismiss();
        EXPECT_TRUE(QTest::qWaitFor([announcement] { return !announcement->shop(); }, 2000));
    }

    // Saves the window as a person sees it, with `popup` (a window of its own) drawn where it
    // stands over it.
    void saveScreenshot(const QString &name, const QWidget *popup = nullptr)
    {
        QCoreApplication::processEvents();
        QPixmap shot = root->grab();
        if (popup) {
            QPainter painter(&shot);
            painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - root->mapToGlobal(QPoint(0, 0)),
                               const_cast<QWidget *>(popup)->grab());
        }
        const QString file = outputPath(name);
        EXPECT_TRUE(shot.save(file)) << file.toStdString();
    }
};

} // namespace corvanta::test
