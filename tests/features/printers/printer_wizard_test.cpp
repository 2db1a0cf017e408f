/*
 * Drives the printer wizard with simulated clicks and key presses, then checks its state, its
 * widgets and the profile it hands back. Each fixture test calls open(), which builds the wizard
 * on a host window and starts its result coroutine; the helpers find widgets by object name, and a
 * test that finishes the wizard awaits the coroutine for the saved profile. Network tests use real
 * loopback sockets, Bluetooth ones a fake that the test fills. A click runs pending events but
 * waits for no connection or listing, so tests poll the state before checking those outcomes.
 */
#include "features/printers/widgets/printer_wizard.h"

#include "core/printing/bluetooth_printing.h"
#include "core/printing/receipt_print_flow.h"
#include "features/printers/providers/printer_wizard_provider.h"
#include "features/printers/widgets/printers_card.h"
#include "printer_fixture.h"
#include "support/app_theme_setup.h"
#include "support/checked_picture.h"
#include "support/fake_bluetooth_printing.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Members are destroyed in reverse order: the pending task goes first, then the host window, and
// the Bluetooth fake and print services that the wizard was given go last. Keep that order when
// adding members.
class PrinterWizardTest : public ::testing::Test
{
protected:
    // Without a profile the wizard starts at the printer's role; with one it starts at the details
    // step. The result task is taken before any click, so it is already waiting when a test
    // finishes the wizard. A second call replaces both the wizard pointer and the task.
    PrinterWizard &open(std::optional<PrinterProfile> existing = std::nullopt)
    {
        // Pictured in the program's own look.
        installAppTheme();
        host.resize(1280, 720);
        host.show();
        wizard = new PrinterWizard(&host, printers.context, bluetooth, std::move(existing));
        result = std::make_unique<QCoro::Task<std::optional<PrinterProfile>>>(wizard->result());
        QCoreApplication::processEvents();
        return *wizard;
    }
    // Returns null when the wizard has no descendant of type T with that name, which the tests
    // also use to prove that a widget is absent. The wizard must still exist.
    template <typename T = QWidget>
    T *find(const char *name)
    {
        return wizard->findChild<T *>(QString::fromLatin1(name));
    }
    // A failed assertion here ends this helper but not the calling test, which goes on to its next
    // line. The events are processed after the click so that widgets built in answer to it can be
    // found by the next call.
    void click(const char *name)
    {
        QWidget *widget = find(name);
        ASSERT_NE(widget, nullptr) << name;
        QTest::mouseClick(widget, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Replaces the field's whole text through key events, so the wizard hears of it as it does
    // from a user. With an empty text keyClicks sends nothing, and the Delete key alone empties
    // the field.
    void type(const char *name, const QString &text)
    {
        QLineEdit *edit = find<QLineEdit>(name);
        ASSERT_NE(edit, nullptr) << name;
        // Cleared the way a user clears it, so that an empty text reaches the wizard too.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Gives the translation key, not the shown text, so the checks hold in any language. An empty
    // string means no error, which lets the tables below use QString() for a passing case.
    QString errorKey() const { return wizard->state().error().value_or(QString()); }

    RealPrinters printers;
    FakeBluetoothPrinting bluetooth;
    QWidget host;
    // Becomes null by itself once the wizard is deleted, whether by a test or otherwise.
    QPointer<PrinterWizard> wizard;
    // Held by pointer because there is no task until open() runs. Awaiting moves the task out, so
    // it can be awaited once per open().
    std::unique_ptr<QCoro::Task<std::optional<PrinterProfile>>> result;
};

} // namespace

// Walks a new network printer through every step: role, connection, details with a connection
// test, and paper. The saved profile is then used for a checkout receipt, which shows that saving
// alone is enough to make the printer usable.
TEST_F(PrinterWizardTest, AddsANetworkPrinterThatTestsPrintsAndTakesTheCheckoutReceipt)
{
    LoopbackPrinter printer;
    open();
    saveCheckedPicture(*wizard, QStringLiteral("printer_wizard_type.png"));
    click("roleReceipt");
    click("wizardNext");
    saveCheckedPicture(*wizard, QStringLiteral("printer_wizard_connection.png"));
    click("connNetwork");
    click("wizardNext");
    type("hostField", QStringLiteral("127.0.0.1"));
    type("portField", QString::number(printer.port()));
    click("testConnection");
    // testOk() is empty until the test ends, so has_value() tells an unfinished test from a failed
    // one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->state().testOk().has_value(); }, 8000));
    EXPECT_EQ(wizard->state().testOk(), true);
    // The comparison is exact: the connection test sends these two bytes and prints nothing. It
    // waits because the wizard can learn of its success before the loopback printer's socket has
    // been read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return printer.received == QByteArray("\x1b\x40", 2); }));
    QCoreApplication::processEvents();
    // The address is drawn in the bundled monospaced face, the same on every machine.
    for (const char *field : {"hostField", "portField"})
        EXPECT_EQ(QFontInfo(find<QLineEdit>(field)->font()).family(), QStringLiteral("Roboto Mono"))
            << field;
    saveCheckedPicture(*wizard, QStringLiteral("printer_wizard_details.png"));
    click("wizardNext");
    // The name was left alone until now, so the wizard has proposed the host as the name, without
    // the port.
    EXPECT_EQ(find<QLineEdit>("nameField")->text(), QStringLiteral("127.0.0.1"));
    type("nameField", QStringLiteral("Counter"));
    click("width58");
    saveCheckedPicture(*wizard, QStringLiteral("printer_wizard_paper.png"));
    click("wizardNext");

    // The last Next saved the profile and completed the task, so this await returns it.
    const std::optional<PrinterProfile> saved = await(std::move(*result));
    ASSERT_TRUE(saved);
    // Host and port are typed in separate fields but stored as one "host:port" text.
    EXPECT_EQ(saved->address, QStringLiteral("127.0.0.1:%1").arg(printer.port()));
    EXPECT_EQ(saved->paperWidthMm, 58);
    EXPECT_EQ(printers.printerPrefs.profiles(), QList{*saved});
    // The first receipt printer became the default, so the checkout prints on it.
    printer.received.clear();
    const AppContext &context = printers.context;
    ASSERT_NE(context.printerPrefs, nullptr);
    ReceiptData receipt = sampleReceipt();
    QString language = QStringLiteral("en");
    QCoro::Task<ReceiptPrintResult> job =
        printReceiptSmart(context, std::move(receipt), std::move(language));
    const ReceiptPrintResult printed = await(std::move(job));
    EXPECT_EQ(printed.route, ReceiptPrintRoute::direct);
    // The buffer was emptied before the job, so these bytes belong to the receipt and not to the
    // earlier connection test. Only the start is compared, since the receipt's content follows it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return printer.received.startsWith("\x1b\x40"); }));
}

// Next is what runs the checks: a refused step stays where it is and sets an error key, an
// accepted one moves on or saves.
TEST_F(PrinterWizardTest, DetailsAndPaperAreCheckedWhenMovingOn)
{
    const struct
    {
        const char *name;
        QString host, port;
        bool passes;
    } addresses[] = {
        {"ip and port", QStringLiteral("192.168.0.100"), QStringLiteral("9100"), true},
        {"host name", QStringLiteral("printer.local"), QStringLiteral("9100"), true},
        {"empty port", QStringLiteral("192.168.0.100"), QString(), false},
        {"port zero", QStringLiteral("192.168.0.100"), QStringLiteral("0"), false},
        {"port too big", QStringLiteral("192.168.0.100"), QStringLiteral("65536"), false},
        {"part over 255", QStringLiteral("192.168.0.256"), QStringLiteral("9100"), false},
        {"empty host", QString(), QStringLiteral("9100"), false},
    };
    for (const auto &c : addresses) {
        SCOPED_TRACE(c.name);
        // The stored address is valid, so a refusal can come only from the host or port typed over
        // it.
        PrinterProfile stored = PrintServiceFixture::profile(PrinterTransportType::network,
                                                             QStringLiteral("10.0.0.1:9100"));
        open(stored);
        type("hostField", c.host);
        type("portField", c.port);
        click("wizardNext");
        EXPECT_EQ(wizard->state().step() == PrinterWizardProvider::Step::paper, c.passes);
        EXPECT_EQ(errorKey(), c.passes ? QString() : QStringLiteral("printers.invalidAddress"));
        // A refused wizard stays open and its task never completes, so it is removed by hand
        // before the next case opens a fresh one.
        delete wizard;
    }

    // The refused sizes lie one step outside a limit: width 19 is under 20 and height 301 is over
    // 300. The "limits" row takes the opposite ends, width 120 and height 10, and must pass. A
    // name of spaces counts as no name.
    const struct
    {
        const char *name;
        QString text, width, height, error;
    } papers[] = {
        {"blank name", QStringLiteral("  "), QStringLiteral("40"), QStringLiteral("30"),
         QStringLiteral("printers.nameRequired")},
        {"width under 20", QStringLiteral("L"), QStringLiteral("19"), QStringLiteral("30"),
         QStringLiteral("printers.invalidSize")},
        {"height over 300", QStringLiteral("L"), QStringLiteral("40"), QStringLiteral("301"),
         QStringLiteral("printers.invalidSize")},
        {"not a number", QStringLiteral("L"), QStringLiteral("4x"), QStringLiteral("30"),
         QStringLiteral("printers.invalidSize")},
        {"limits", QStringLiteral("L"), QStringLiteral("120"), QStringLiteral("10"), QString()},
    };
    for (const auto &c : papers) {
        SCOPED_TRACE(c.name);
        // A label printer, because the custom width and height belong to label paper.
        PrinterProfile stored = PrintServiceFixture::profile(
            PrinterTransportType::network, QStringLiteral("10.0.0.1:9100"), PrinterRole::label);
        open(stored);
        click("wizardNext");
        // The custom size has to be chosen before its two fields are typed into.
        click("sizeCustom");
        type("nameField", c.text);
        type("customWidth", c.width);
        type("customHeight", c.height);
        click("wizardNext");
        EXPECT_EQ(errorKey(), c.error);
        // Only an accepted case completes the task; awaiting a refused one would never end.
        if (c.error.isEmpty()) {
            const std::optional<PrinterProfile> saved = await(std::move(*result));
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->paperWidthMm, 120);
            EXPECT_EQ(saved->labelHeightMm, 10);
        } else {
            delete wizard;
        }
    }
}

// A receipt printer's switches flip on a tap anywhere on their rows, not only on the switch.
TEST_F(PrinterWizardTest, ASwitchRowFlipsOnATapAnywhereOnIt)
{
    // Editing opens at the details step, so a single Next reaches the paper step with the
    // switches.
    open(PrintServiceFixture::profile(PrinterTransportType::network,
                                      QStringLiteral("10.0.0.1:9100")));
    click("wizardNext");
    auto *row = find<QAbstractButton>("autoCut");
    ASSERT_NE(row, nullptr);
    // Read rather than assumed, so the test doesn't depend on the profile's default. The three
    // taps below must give !before, before and !before again.
    const bool before = wizard->state().autoCut;
    const auto tap = [&](QPoint at) {
        QTest::mouseClick(row, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    };
    auto *description = row->findChild<QLabel *>(QStringLiteral("toggleRowDescription"));
    ASSERT_NE(description, nullptr);
    // A label's geometry is relative to its parent, so this point is right for the row as long as
    // the label is its direct child.
    tap(description->geometry().center());
    EXPECT_EQ(wizard->state().autoCut, !before);
    EXPECT_EQ(row->property("on").toBool(), !before);
    saveCheckedPicture(*wizard, QStringLiteral("printer_wizard_switch_on.png"));
    tap(QPoint(row->width() - 20, row->height() / 2)); // on the switch itself
    EXPECT_EQ(wizard->state().autoCut, before);
    tap(QPoint(4, 4)); // the row's corner
    EXPECT_EQ(wizard->state().autoCut, !before);

    // The second switch is flipped from the keyboard: Space clicks a focused QAbstractButton, so
    // the row works without a mouse.
    auto *drawer = find<QAbstractButton>("drawerKick");
    const bool drawerBefore = wizard->state().drawerKick;
    drawer->setFocus();
    QTest::keyClick(drawer, Qt::Key_Space);
    EXPECT_EQ(wizard->state().drawerKick, !drawerBefore);
}

// Covers a stored printer that passes through the wizard unchanged: its id and the fields without
// a widget must survive.
TEST_F(PrinterWizardTest, EditingStartsAtTheDetailsAndKeepsWhatTheWizardDoesNotShow)
{
    // The port has a leading zero on purpose: "09100" is read as a number and written back as
    // "9100", so the saved address is the tidied one.
    PrinterProfile stored = PrintServiceFixture::profile(PrinterTransportType::network,
                                                         QStringLiteral("10.0.0.1:09100"));
    stored.feedLines = 7;
    // Stored beforehand under the same id, so the save at the end must replace this entry; a
    // second entry would make the count 2.
    printers.printerPrefs.saveProfile(stored);
    open(stored);
    EXPECT_EQ(wizard->state().step(), PrinterWizardProvider::Step::details);
    EXPECT_EQ(find<QLineEdit>("hostField")->text(), QStringLiteral("10.0.0.1"));
    // Details is the first step when editing, so there is nothing to go back to and the button
    // cancels.
    EXPECT_EQ(find<QPushButton>("wizardBack")->text(), QStringLiteral("Cancel"));
    click("wizardNext");
    click("wizardNext");
    const std::optional<PrinterProfile> saved = await(std::move(*result));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, stored.id);
    EXPECT_EQ(saved->feedLines, 7);
    EXPECT_EQ(saved->address, QStringLiteral("10.0.0.1:9100"));
    EXPECT_EQ(printers.printerPrefs.profiles().size(), 1);
}

TEST_F(PrinterWizardTest, UnreachableAndUnavailableDevicesShowTheirStates)
{
    // Nothing listens on a port the test just closed.
    int closedPort = 0;
    {
        // Listening without naming a port lets the system pick a free one, and the probe closes it
        // when the block ends.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closedPort = probe.serverPort();
    }
    open();
    // Two Nexts without a choice accept the preselected role and connection. The host field is
    // there afterwards, so the preselected connection is the network.
    click("wizardNext");
    click("wizardNext");
    type("hostField", QStringLiteral("127.0.0.1"));
    type("portField", QString::number(closedPort));
    click("testConnection");
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->state().testOk().has_value(); }, 8000));
    EXPECT_EQ(wizard->state().testOk(), false);
    EXPECT_EQ(errorKey(), QStringLiteral("printers.err.connectFailed"));

    // Switched off while the wizard is open; the wizard finds out when it lists the devices on
    // entering the details step.
    bluetooth.available = false;
    click("wizardBack");
    click("connBluetooth");
    click("wizardNext");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->state().loadingDevices(); }));
    EXPECT_EQ(wizard->state().btState(), PrinterWizardProvider::BtState::off);
    EXPECT_EQ(find<QLabel>("devicesNotice")->text(),
              printers.translator.tr(QStringLiteral("printers.btOff")));
    saveCheckedPicture(*wizard, QStringLiteral("printer_wizard_bluetooth_off.png"));
    // With no device chosen Next refuses to move on and reports it by an error key.
    click("wizardNext");
    EXPECT_EQ(errorKey(), QStringLiteral("printers.noDevices"));
}

// Follows one device list through choosing, testing, a failed refresh, Bluetooth going off and
// coming back, in a single wizard. The steps build on each other, so their order matters.
TEST_F(PrinterWizardTest, BluetoothListsLikelyPrintersFirstAndTestsTheChosenDevice)
{
    // The phone offers a serial port but has a phone's class, so it counts as unlikely. The
    // printer is likely by class alone, without a serial port. The fake lists the phone first, so
    // the printer showing up as device0 proves the sorting.
    const BondedBtDevice phone{QStringLiteral("Phone"), QStringLiteral("AA:00:00:00:00:01"), 0x20C,
                               0x200, true};
    const BondedBtDevice printer{QStringLiteral("RPP02N"), QStringLiteral("AA:00:00:00:00:02"),
                                 0x680, 0x600, false};
    bluetooth.devices = {phone, printer};
    open();
    click("roleLabel");
    click("wizardNext");
    click("connBluetooth");
    click("wizardNext");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->state().loadingDevices(); }));
    QCoreApplication::processEvents();
    ASSERT_NE(find<QAbstractButton>("device0"), nullptr);
    EXPECT_TRUE(find<QAbstractButton>("device0")->text().startsWith(QStringLiteral("RPP02N")));
    EXPECT_TRUE(
        find<QAbstractButton>("device1")->text().endsWith(QStringLiteral("may not be a printer")));
    EXPECT_EQ(find("testBluetooth"), nullptr) << "nothing chosen, nothing to test";

    // A suspect device is warned about until a test passes; another choice clears the result.
    click("device1");
    EXPECT_NE(find("btWarning"), nullptr);
    click("testBluetooth");
    ASSERT_TRUE(QTest::qWaitFor([&] { return wizard->state().testOk() == true; }));
    QCoreApplication::processEvents();
    // One probe, and of the phone's address: the test goes to the chosen device, not to the first
    // in the list.
    EXPECT_EQ(bluetooth.probed, QStringList{phone.address});
    EXPECT_EQ(find("btWarning"), nullptr);
    EXPECT_NE(find("connectionOk"), nullptr);
    saveCheckedPicture(*wizard, QStringLiteral("printer_wizard_bluetooth.png"));
    click("device0");
    // Empty again, not false: the phone's passed test says nothing about the newly chosen device.
    EXPECT_FALSE(wizard->state().testOk().has_value());
    EXPECT_EQ(find("btWarning"), nullptr) << "a likely printer is not warned about";

    // A failing listing keeps the list and shows the error line.
    bluetooth.listingFailure = PrintFailure(PrintFailureCode::unavailable, QStringLiteral("x"));
    click("devicesRefresh");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->state().loadingDevices(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(errorKey(), QStringLiteral("printers.err.unavailable"));
    EXPECT_NE(find("device1"), nullptr);

    // Switched off: the notice with refresh and the settings; switched on again: the list.
    bluetooth.listingFailure.reset();
    bluetooth.available = false;
    click("devicesRefresh");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->state().loadingDevices(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(find<QLabel>("devicesNotice")->text(),
              QStringLiteral("Bluetooth is off or not available on this device."));
    click("btOpenSettings");
    EXPECT_EQ(bluetooth.settingsOpened, QList<bool>{false});
    bluetooth.available = true;
    click("devicesRefresh");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->state().loadingDevices(); }));
    QCoreApplication::processEvents();
    EXPECT_NE(find("device0"), nullptr);
    // The choice of device0 made before the refreshes still stands, so Next moves on without
    // another click. Its test result was cleared above, so a passed test is not required either.
    click("wizardNext");
    EXPECT_EQ(wizard->state().step(), PrinterWizardProvider::Step::paper);
    EXPECT_EQ(find<QLineEdit>("nameField")->text(), QStringLiteral("RPP02N"));
    saveCheckedPicture(*wizard, QStringLiteral("printer_wizard_label_paper.png"));
}

// The device class decides first and the serial port settles the unclear cases. A printer class or
// no class at all is likely without a serial port; other imaging and uncategorised devices need
// one; phones, headsets and health devices are unlikely even with one. The major class is the
// device class without its lower bits, as in 0x680 & 0x1F00 = 0x600.
TEST(BondedBtDevice, LikelyPrintersByTheirClassOfDevice)
{
    const struct
    {
        const char *name;
        int deviceClass, majorClass;
        bool spp, likely;
    } cases[] = {
        {"imaging printer", 0x680, 0x600, false, true},
        {"imaging camera", 0x620, 0x600, false, false},
        {"imaging camera with serial port", 0x620, 0x600, true, true},
        {"phone with serial port", 0x20C, 0x200, true, false},
        {"headset with serial port", 0x404, 0x400, true, false},
        {"health", 0x900, 0x900, true, false},
        {"no class", 0, 0, false, true},
        {"uncategorised with serial port", 0x1F00, 0x1F00, true, true},
        {"uncategorised", 0x1F00, 0x1F00, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const BondedBtDevice device{QStringLiteral("d"), QStringLiteral("aa"), c.deviceClass,
                                    c.majorClass, c.spp};
        EXPECT_EQ(device.isLikelyPrinter(), c.likely);
    }
}

TEST_F(PrinterWizardTest, StepsReadRightToLeftInArabicOnANarrowWindow)
{
    // Language and direction are set before open(), so the wizard is built with them from the
    // start.
    printers.translator.setLanguage(QStringLiteral("ar"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    host.resize(400, 800);
    open();
    saveCheckedPicture(*wizard, QStringLiteral("printer_wizard_type_ar_400.png"));
    click("roleLabel");
    click("wizardNext");
    saveCheckedPicture(*wizard, QStringLiteral("printer_wizard_connection_ar_400.png"));
    click("wizardNext");
    type("hostField", QStringLiteral("192.168.0.100"));
    saveCheckedPicture(*wizard, QStringLiteral("printer_wizard_details_ar_400.png"));
    click("wizardNext");
    click("sizeCustom");
    saveCheckedPicture(*wizard, QStringLiteral("printer_wizard_paper_ar_400.png"));
    // The direction belongs to the whole application, so tests that run later in the same process
    // would be mirrored without this reset.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}
