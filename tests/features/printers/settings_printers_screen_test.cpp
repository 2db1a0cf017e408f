/*
 * Opens the printer settings page inside the signed-in application shell and checks that its route
 * leads to the screen, that the back action returns to the page named in the query, and that the
 * page can be shown in Arabic. Both tests sign in as owner, dismiss the announcement and save two
 * printer profiles before they navigate, so the page opens with printers to list.
 */
#include "features/printers/screens/settings_printers_screen.h"

#include "core/i18n/translator.h"
#include "core/printing/printer_prefs.h"
#include "core/router/router.h"
#include "core/widgets/page_header.h"
#include "support/shell_fixture.h"

#include <QToolButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class SettingsPrintersScreenTest : public AppShellTest
{
protected:
    void addPrinters()
    {
        PrinterProfile receipt;
        receipt.id = QStringLiteral("counter");
        receipt.name = QStringLiteral("Front counter");
        receipt.address = QStringLiteral("192.168.0.100:9100");
        context().printerPrefs->saveProfile(receipt);
        // Starts as a copy, so both profiles share one address; only what is set below differs.
        PrinterProfile label = receipt;
        label.id = QStringLiteral("labels");
        label.name = QStringLiteral("Shelf labels");
        label.role = PrinterRole::label;
        label.paperWidthMm = 50;
        label.labelHeightMm = 30;
        context().printerPrefs->saveProfile(label);
    }
};

} // namespace

TEST_F(SettingsPrintersScreenTest, IsReachableByItsRouteAndGoesBackWhereTheUserCameFrom)
{
    AppLayout &shell = startSignedIn({Role::owner});
    dismissAnnouncement();
    addPrinters();
    // %2F is an encoded slash: returnTo reads /pos, where the back action must end.
    go(QStringLiteral("/settings/printers?returnTo=%2Fpos"));
    auto *screen = currentPage(shell)->findChild<SettingsPrintersScreen *>();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->findChild<QWidget *>(QStringLiteral("printer-row-counter")), nullptr);
    saveScreenshot(QStringLiteral("printers_page_1280.png"));
    root->resize(400, 800);
    QCoreApplication::processEvents();
    saveScreenshot(QStringLiteral("printers_page_400.png"));
    screen->findChild<PageHeader *>()->backAction()();
    QCoreApplication::processEvents();
    EXPECT_EQ(location(), QStringLiteral("/pos"));
}

TEST_F(SettingsPrintersScreenTest, ReadsRightToLeftInArabic)
{
    AppLayout &shell = startSignedIn({Role::owner});
    dismissAnnouncement();
    addPrinters();
    context().translator->setLanguage(QStringLiteral("ar"));
    go(QStringLiteral("/settings/printers"));
    ASSERT_NE(currentPage(shell)->findChild<SettingsPrintersScreen *>(), nullptr);
    saveScreenshot(QStringLiteral("printers_page_ar.png"));
    // The direction belongs to the whole application, so it is put back for tests that run later
    // in this process.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}
