/*
 * Checks the card that lists the stored printers: its rows, default marks, footnote, row menus and
 * the outcome of test prints. Tests store profiles in the fixture's preferences and act through a
 * row's menu; an open card follows changes to those preferences without being reopened. Test
 * prints run over real loopback sockets and end later, so tests wait for the provider's signals,
 * the snack bar or the printer's own counters. A printer that listens and a port that was just
 * closed give the two outcomes.
 */
#include "features/printers/widgets/printers_card.h"

#include "core/widgets/app_snack_bar.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/toast_stack.h"
#include "features/printers/providers/printers_card_provider.h"
#include "printer_fixture.h"
#include "support/checked_picture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// The card is declared after the print services, so it is destroyed before the context it was
// built with.
class PrintersCardTest : public ::testing::Test
{
protected:
    // Calling this again builds a new card on the same stored printers and destroys the previous
    // one. The height is fixed at 500, which the snack bar's position is measured against.
    PrintersCard &open(int width = 720)
    {
        card = std::make_unique<PrintersCard>(printers.context, true);
        card->resize(width, 500);
        card->show();
        QCoreApplication::processEvents();
        return *card;
    }
    // Uses the address as the name too, so texts that show a printer's name can be predicted from
    // its address. Works before or after open(). The returned copy carries the id that row()
    // needs.
    PrinterProfile save(const QString &address, PrinterRole role = PrinterRole::receipt,
                        int widthMm = 80)
    {
        PrinterProfile profile =
            PrintServiceFixture::profile(PrinterTransportType::network, address, role, widthMm);
        profile.name = address;
        printers.printerPrefs.saveProfile(profile);
        return profile;
    }
    // Rows carry the profile's id in their object name, so they are found whatever their order.
    // Null means that the card shows no such printer.
    QWidget *row(const PrinterProfile &profile) const
    {
        return card->findChild<QWidget *>(QStringLiteral("printer-row-") + profile.id);
    }
    // Opens the row's menu, leaves it open and returns its entries' object names, which don't
    // change with the language. The menu has to open without blocking, or the click would not
    // return.
    QStringList menuOf(const PrinterProfile &profile)
    {
        // One menu at a time, as on screen: the last one is gone before the next opens.
        if (lastMenu) {
            // A closed menu may still wait for its deferred deletion. Delivering that event here
            // keeps the search by name below from finding the old menu instead of the new one.
            lastMenu->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QTest::mouseClick(row(profile)->findChild<QToolButton *>(QStringLiteral("printerActions")),
                          Qt::LeftButton);
        QMenu *menu = card->findChild<QMenu *>(QStringLiteral("printerMenu"));
        QStringList names;
        for (QAction *action : menu->actions())
            names.append(action->objectName());
        lastMenu = menu;
        return names;
    }
    // Triggers the entry directly instead of clicking it. The entry must be in the row's menu,
    // since the lookup is not checked: "default", for one, is missing for a printer that is
    // already the default.
    void choose(const PrinterProfile &profile, const QString &entry)
    {
        menuOf(profile);
        lastMenu->findChild<QAction *>(entry)->trigger();
        lastMenu->close();
        QCoreApplication::processEvents();
    }
    // Empty when the label is hidden, so one comparison covers both text and visibility.
    QString footnote() const
    {
        auto *label = card->findChild<QLabel *>(QStringLiteral("printersFootnote"));
        return label->isVisibleTo(card.get()) ? label->text() : QString();
    }

    RealPrinters printers;
    std::unique_ptr<PrintersCard> card;
    QPointer<QMenu> lastMenu;
};

} // namespace

// The card is opened once, with nothing stored, and the later checks rely on it following each
// change to the preferences.
TEST_F(PrintersCardTest, ShowsThePrintersTheirDefaultsAndTheEmptyState)
{
    open();
    EXPECT_NE(card->findChild<QWidget *>(QStringLiteral("printersEmpty")), nullptr);
    EXPECT_EQ(footnote(), QString());
    saveCheckedPicture(*card, QStringLiteral("printers_card_empty.png"));

    const PrinterProfile receipt = save(QStringLiteral("10.0.0.5:9100"));
    // Nobody chose a default: the first printer saved for a role becomes it.
    EXPECT_EQ(footnote(), QStringLiteral("Receipts print on 10.0.0.5:9100"));
    const PrinterProfile label = save(QStringLiteral("10.0.0.7:9100"), PrinterRole::label, 40);
    const PrinterProfile second = save(QStringLiteral("10.0.0.6:9100"));
    EXPECT_EQ(card->findChild<QWidget *>(QStringLiteral("printersEmpty")), nullptr);
    ASSERT_NE(row(receipt), nullptr);
    ASSERT_NE(row(label), nullptr);
    ASSERT_NE(row(second), nullptr);
    EXPECT_EQ(row(receipt)->findChild<QLabel *>(QStringLiteral("printerSubtitle"))->text(),
              QStringLiteral("Receipt printer · 80 mm · 10.0.0.5:9100"));
    // save() passes only the width of 40; the height of 30 is the one the profile already had.
    EXPECT_EQ(row(label)->findChild<QLabel *>(QStringLiteral("printerSubtitle"))->text(),
              QStringLiteral("Label printer · 40×30 mm · 10.0.0.7:9100"));
    EXPECT_EQ(footnote(),
              QStringLiteral("Receipts print on 10.0.0.5:9100 · Labels print on 10.0.0.7:9100"));
    EXPECT_NE(row(receipt)->findChild<QWidget *>(QStringLiteral("printerDefault")), nullptr);
    EXPECT_EQ(row(second)->findChild<QWidget *>(QStringLiteral("printerDefault")), nullptr);
    // The default printer's menu leaves out "default", as there is nothing to change.
    EXPECT_EQ(menuOf(receipt), (QStringList{"test", "edit", "delete"}));
    EXPECT_EQ(menuOf(second), (QStringList{"test", "default", "edit", "delete"}));
    lastMenu->close();
    saveCheckedPicture(*card, QStringLiteral("printers_card_list.png"));

    choose(second, QStringLiteral("default"));
    EXPECT_EQ(printers.printerPrefs.defaultPrinterId(PrinterRole::receipt), second.id);
    EXPECT_NE(row(second)->findChild<QWidget *>(QStringLiteral("printerDefault")), nullptr);

    // A default that names no stored printer marks nothing.
    printers.printerPrefs.setDefaultPrinter(PrinterRole::receipt, QStringLiteral("gone"));
    EXPECT_EQ(row(second)->findChild<QWidget *>(QStringLiteral("printerDefault")), nullptr);
    // Only the receipt part goes; the label printer's default is separate and still valid.
    EXPECT_EQ(footnote(), QStringLiteral("Labels print on 10.0.0.7:9100"));
}

TEST_F(PrintersCardTest, AStoredPrinterWithoutAnAddressIsLeftOutWithoutHarm)
{
    // A profile without an address cannot be read back, so it never reaches the card; the
    // default it was given names nothing.
    const PrinterProfile blank = save(QString(), PrinterRole::label, 40);
    open();
    EXPECT_EQ(row(blank), nullptr);
    // The blank profile is the only one saved, so leaving it out makes the card look empty.
    EXPECT_NE(card->findChild<QWidget *>(QStringLiteral("printersEmpty")), nullptr);
    EXPECT_EQ(footnote(), QString());
    // The subtitle of such a profile still ends with its separator.
    EXPECT_EQ(printerSubtitle(blank, printers.translator),
              QStringLiteral("Label printer · 40×30 mm · "));
}

TEST_F(PrintersCardTest, DeletingAsksFirstAndHandsTheDefaultOn)
{
    const PrinterProfile first = save(QStringLiteral("10.0.0.5:9100"));
    const PrinterProfile second = save(QStringLiteral("10.0.0.6:9100"));
    open();
    // The answer has to be set before the entry is chosen, because the question is asked while
    // choose() runs.
    ConfirmationDialog::setNextAnswer(false);
    choose(first, QStringLiteral("delete"));
    EXPECT_EQ(printers.printerPrefs.profiles().size(), 2);
    ConfirmationDialog::setNextAnswer(true);
    choose(first, QStringLiteral("delete"));
    EXPECT_EQ(printers.printerPrefs.profiles(), QList{second});
    // The deleted printer was the default, so the role passes to the receipt printer that is left.
    EXPECT_EQ(printers.printerPrefs.defaultPrinterId(PrinterRole::receipt), second.id);
    EXPECT_EQ(row(first), nullptr);
    EXPECT_NE(row(second)->findChild<QWidget *>(QStringLiteral("printerDefault")), nullptr);
}

// Runs two tests at once, one bound to fail and one to succeed. The busy state is kept per profile
// id, so neither start nor end of one may disturb the other.
TEST_F(PrintersCardTest, TestPrintsKeepTheirOwnBusyMarks)
{
    LoopbackPrinter printer;
    int closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closedPort = probe.serverPort();
    }
    const PrinterProfile reachable = save(QStringLiteral("127.0.0.1:%1").arg(printer.port()));
    const PrinterProfile closed = save(QStringLiteral("127.0.0.1:%1").arg(closedPort));
    open();
    // The spies are set up before the tests start, so that no early signal is missed.
    QSignalSpy failed(&card->state(), &PrintersCardProvider::testFailed);
    QSignalSpy sent(&card->state(), &PrintersCardProvider::testSent);
    choose(closed, QStringLiteral("test"));
    choose(reachable, QStringLiteral("test"));
    EXPECT_TRUE(card->state().isTesting(closed.id));
    EXPECT_TRUE(card->state().isTesting(reachable.id));
    EXPECT_NE(row(closed)->findChild<QWidget *>(QStringLiteral("printerTesting")), nullptr);
    // Waits for both signals together, since either test may end first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent.size() == 1 && failed.size() == 1; }, 8000));
    EXPECT_EQ(sent.first().first().toString(), reachable.name);
    EXPECT_EQ(failed.first().first().toString(), QStringLiteral("printers.err.connectFailed"));
    EXPECT_FALSE(card->state().isTesting(closed.id) || card->state().isTesting(reachable.id));
    EXPECT_TRUE(printer.received.startsWith("\x1b\x40"));
}

// A test print's outcome floats in a snack bar at the foot of the window, a failure on red.
TEST_F(PrintersCardTest, TestPrintOutcomesFloatInASnackBar)
{
    LoopbackPrinter printer;
    int closedPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closedPort = probe.serverPort();
    }
    // An empty message stands for the success text, which is built from the profile's name in the
    // loop.
    const struct
    {
        const char *name;
        int port;
        QString message;
        SnackBarTone tone;
    } cases[] = {
        {"printed", printer.port(), QString(), SnackBarTone::normal},
        {"unreachable", closedPort,
         QStringLiteral("Could not connect to the printer. Check that it is on and reachable."),
         SnackBarTone::error},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PrinterProfile profile = save(QStringLiteral("127.0.0.1:%1").arg(c.port));
        open();
        choose(profile, QStringLiteral("test"));
        // Stays null until a bar is shown; the wait assigns it, so the checks below use the bar
        // that ended the wait.
        AppSnackBar *bar = nullptr;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (bar = AppSnackBar::shownOver(card.get())); }, 8000));
        EXPECT_EQ(bar->message(),
                  c.message.isEmpty() ? QStringLiteral("Test sent to ") + profile.name : c.message);
        EXPECT_EQ(bar->tone(), c.tone);
        EXPECT_FALSE(bar->isPersistent());
        // QRect::bottom() is one less than the real lower edge, hence the + 1: a bar at y 440 and
        // 40 high has a bottom() of 479 but ends at 480.
        EXPECT_EQ(bar->geometry().bottom() + 1, card->height() - AppSnackBar::kMargin);
        EXPECT_TRUE(!AppToast::stack() || AppToast::stack()->toasts().isEmpty())
            << "no toast besides";
        saveCheckedPicture(*card, QStringLiteral("printers_card_snack_%1.png").arg(c.name));
        bar->dismiss();
        // Removed so that the next case starts with its own printer alone.
        printers.printerPrefs.deleteProfile(profile.id);
    }
}

// The job outlives the card: its bytes still reach the printer, but the card's provider must
// report nothing.
TEST_F(PrintersCardTest, ATestThatEndsAfterTheCardIsGoneShowsNothing)
{
    LoopbackPrinter printer;
    const PrinterProfile reachable = save(QStringLiteral("127.0.0.1:%1").arg(printer.port()));
    open();
    QPointer<PrintersCardProvider> state = &card->state();
    QSignalSpy sent(state.data(), &PrintersCardProvider::testSent);
    choose(reachable, QStringLiteral("test"));
    // Destroys the card while its test print is under way. The spy stays valid and just records
    // nothing more.
    card.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !printer.received.isEmpty(); }));
    // The test print has ended once it has closed its connection.
    EXPECT_TRUE(QTest::qWaitFor([&] { return printer.closed > 0; }));
    // Delivers whatever the finished job has queued, so that a late report would be counted before
    // the check.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(sent.size(), 0);
}
