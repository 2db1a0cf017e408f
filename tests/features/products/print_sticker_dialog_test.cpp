/*
 * Drives the sticker dialog through its own buttons and checks what reaches each way out: a label
 * printer over TCP, system printing, or a saved PDF. The fixture puts recording fakes into the
 * context before a dialog is built, then starts the dialog's coroutine and keeps its task. From
 * there a test clicks, spins the event loop until a job, signal, file or snack bar turns up within
 * a time limit, and only then compares. Printer profiles go through the context's preferences, and
 * one saved while the dialog is open counts for its next print.
 */
#include "features/products/widgets/print_sticker_dialog.h"

#include "core/i18n/translator.h"
#include "core/printing/label_renderer.h"
#include "core/printing/print_service.h"
#include "core/printing/printer_prefs.h"
#include "core/widgets/app_snack_bar.h"
#include "features/products/providers/print_sticker_provider.h"
#include "support/checked_picture.h"
#include "support/fake_file_selector.h"
#include "support/fake_system_printing.h"
#include "support/startup_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// A label printer on the loopback network that keeps the bytes of each connection apart.
class LoopbackLabelPrinter : public QObject
{
public:
    LoopbackLabelPrinter()
    {
        // No port is given, so the system picks a free one and port() reports it afterwards; a
        // fixed number could already be taken on the machine.
        _server.listen(QHostAddress::LocalHost);
        connect(&_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // drained until it returns null.
            while (QTcpSocket *socket = _server.nextPendingConnection()) {
                // Taken before the append, so it names the entry added next: 0 for the first
                // connection, 1 for the second. An index stays good when the list grows, which a
                // reference to the entry would not.
                const qsizetype job = jobs.size();
                jobs.append(QByteArray());
                // A job may arrive in several pieces, so each read is appended to this
                // connection's own entry, even while two connections are open.
                connect(socket, &QTcpSocket::readyRead, this,
                        [this, socket, job] { jobs[job] += socket->readAll(); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    int port() const { return _server.serverPort(); }

    // One per connection, in the order they came.
    QList<QByteArray> jobs;

private:
    // Declared after jobs and so destroyed before it: the server and its sockets are gone before
    // the list that their handlers write to.
    QTcpServer _server;
};

class PrintStickerDialogTest : public StartupTest
{
protected:
    void SetUp() override
    {
        saveOwnerSession();
        start();
        context().systemPrinting = &systemPrinting;
        context().fileSelector = &files;
        host.resize(1280, 720);
        host.show();
    }

    // Works only for a code that can be drawn. With any other the PDF never comes, the wait runs
    // out and the expectation fails, which is why the test of such a code builds its dialog by
    // hand.
    PrintStickerDialog &open(const QString &barcode = QStringLiteral("2000000000015"))
    {
        dialog = new PrintStickerDialog(&host, context(), nullptr, barcode,
                                        QStringLiteral("Mustard oil 1L"), 250);
        run = std::make_unique<QCoro::Task<>>(dialog->run());
        EXPECT_TRUE(QTest::qWaitFor([this] { return dialog->state().pdf().has_value(); }, 5000));
        // One more round of events, so that updates queued by the new state reach the widgets
        // before a test looks at them.
        QCoreApplication::processEvents();
        return *dialog;
    }

    // The id is the same on each call, and the test of a lost printer relies on that to point the
    // known printer at a dead port. The address is host and port for a network printer, and the
    // printer's system name for a system one. The profile is returned so that a test can build the
    // expected bytes from it.
    PrinterProfile saveLabelPrinter(PrinterTransportType transport, const QString &address)
    {
        PrinterProfile profile;
        profile.id = QStringLiteral("labels");
        profile.name = QStringLiteral("Shelf labels");
        profile.role = PrinterRole::label;
        profile.transport = transport;
        profile.address = address;
        profile.paperWidthMm = 50;
        profile.labelHeightMm = 30;
        context().printerPrefs->saveProfile(profile);
        return profile;
    }

    template <typename T = QWidget>
    T *find(const char *name)
    {
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }

    // The assertion leaves only this helper, not the calling test: a missing button is recorded as
    // a failure and the test runs on.
    void click(const char *name)
    {
        QWidget *widget = find(name);
        ASSERT_NE(widget, nullptr) << name;
        QTest::mouseClick(widget, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    FakeSystemPrinting systemPrinting;
    FakeFileSelector files;
    QWidget host;
    // Turns null when the dialog is deleted, which is how a test sees that closing has finished.
    QPointer<PrintStickerDialog> dialog;
    std::unique_ptr<QCoro::Task<>> run;
};

} // namespace

TEST_F(PrintStickerDialogTest, WithoutALabelPrinterPrintsThroughTheSystemDialog)
{
    open();
    EXPECT_TRUE(find<QPushButton>("stickerPrint")->isEnabled());
    EXPECT_NE(find("stickerSetupPrinter"), nullptr);
    EXPECT_EQ(find("stickerPrinterStatus"), nullptr);
    EXPECT_TRUE(dialog->state().pdf()->startsWith("%PDF"));
    EXPECT_EQ(dialog->state().preview().size(), QSize(600, 300));
    EXPECT_EQ(dialog->state().shopName(), QStringLiteral("Store s1"));
    saveCheckedPicture(*dialog->window(), QStringLiteral("sticker_dialog_1280.png"));
    host.resize(400, 800);
    QCoreApplication::processEvents();
    saveCheckedPicture(*dialog->window(), QStringLiteral("sticker_dialog_400.png"));

    click("stickerPrint");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !systemPrinting.jobs.isEmpty(); }, 5000));
    const FakeSystemPrinting::Job &job = systemPrinting.jobs.first();
    // No printer named in the job is what tells the system dialog's way from a direct print.
    EXPECT_FALSE(job.printer.has_value());
    EXPECT_EQ(job.name, QStringLiteral("barcode-2000000000015"));
    // A4 is 210 mm wide, and 210 / 25.4 × 72 gives 595.28 points. Only the whole part is compared,
    // and the array may be written with or without a space after the bracket.
    EXPECT_TRUE(job.pdf.contains("/MediaBox [0 0 595.") || job.pdf.contains("/MediaBox [ 0 0 595."))
        << "an A4 sheet gets its own page size";
}

// A print may start again while the first still runs; the outcomes float in a snack bar, and a
// failure stays there with a way out through the system dialog, also once the dialog is closed.
TEST_F(PrintStickerDialogTest, ALabelPrinterGetsEveryJobAndAFailureOffersTheSystemDialog)
{
    LoopbackLabelPrinter printer;
    const PrinterProfile profile = saveLabelPrinter(
        PrinterTransportType::network, QStringLiteral("127.0.0.1:%1").arg(printer.port()));
    open();
    auto *status = find<QLabel>("stickerPrinterName");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("Prints on Shelf labels · 50×30 mm"));
    // The spy has to be connected before the first click, or an early signal would be missed.
    QSignalSpy sent(&dialog->state(), &PrintStickerProvider::sent);
    click("stickerPrint");
    ASSERT_EQ(sent.size(), 0) << "the first job is still on its way";
    click("stickerPrint");
    // Taken from the dialog's state, so the expected label does not depend on how 250 is written
    // as a price.
    const QString price = dialog->state().priceText();
    const QByteArray expected = PrintService::buildLabelJob(
        profile,
        renderLabelBitmap(QStringLiteral("2000000000015"), QStringLiteral("Mustard oil 1L"), price,
                          QStringLiteral("Store s1"), 50, 30));
    // The signals alone are not enough to wait for, since the printer's end may still be reading
    // when the sender is done. The sizes are compared with "at least", so a job that is too long
    // also ends the wait and then fails the exact comparison.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return sent.size() == 2 && printer.jobs.size() == 2 &&
                   printer.jobs.first().size() >= expected.size() &&
                   printer.jobs.last().size() >= expected.size();
        },
        8000));
    EXPECT_EQ(printer.jobs, (QList<QByteArray>{expected, expected}));
    AppSnackBar *bar = AppSnackBar::shownOver(dialog);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->message(), QStringLiteral("Sent to Shelf labels"));
    EXPECT_EQ(bar->tone(), SnackBarTone::normal);
    EXPECT_FALSE(bar->isPersistent());

    // A printer that is gone: the failure stays with a way out through the system dialog.
    int closedPort = 0;
    {
        // Listening for a moment yields a port that was free, and leaving the scope closes it
        // again, so a connection to it is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closedPort = probe.serverPort();
    }
    saveLabelPrinter(PrinterTransportType::network, QStringLiteral("127.0.0.1:%1").arg(closedPort));
    click("stickerPrint");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looked up on each pass, because the bar of the successful prints may still be
            // showing; the error tone tells the new one apart.
            bar = AppSnackBar::shownOver(&host);
            return bar && bar->tone() == SnackBarTone::error;
        },
        8000));
    EXPECT_EQ(bar->message(),
              context().translator->tr(QStringLiteral("printers.err.connectFailed")));
    EXPECT_TRUE(bar->isPersistent());
    // QRect::bottom() is the last row inside the bar, one less than its lower edge, hence the
    // extra 1.
    EXPECT_GE(bar->geometry().bottom(), host.height() - AppSnackBar::kMargin - 1)
        << "at the foot of the window";
    saveCheckedPicture(*dialog->window(), QStringLiteral("sticker_dialog_failed.png"));
    click("stickerClose");
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog.isNull(); }));
    auto *action = bar->findChild<QPushButton *>(QStringLiteral("snackBarAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), context().translator->tr(QStringLiteral("printers.useSystemDialog")));
    QTest::mouseClick(action, Qt::LeftButton);
    // Exactly one job: the three prints to the network address never went through system printing,
    // and the action still knows its sticker after the dialog is gone.
    ASSERT_TRUE(QTest::qWaitFor([this] { return systemPrinting.jobs.size() == 1; }, 5000));
    EXPECT_FALSE(systemPrinting.jobs.first().printer.has_value());
    EXPECT_EQ(systemPrinting.jobs.first().name, QStringLiteral("barcode-2000000000015"));
}

TEST_F(PrintStickerDialogTest, ASystemLabelPrinterPrintsDirectlyAndARefusedJobIsNotSent)
{
    saveLabelPrinter(PrinterTransportType::system, QStringLiteral("front-labels"));
    open();
    QSignalSpy sent(&dialog->state(), &PrintStickerProvider::sent);
    QSignalSpy failed(&dialog->state(), &PrintStickerProvider::printFailed);
    click("stickerPrint");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent.size() == 1; }, 5000));
    EXPECT_EQ(sent.first().first().toString(), QStringLiteral("Shelf labels"));
    // The reference is good only until the list grows, so the checks that use it stand before the
    // second click.
    const FakeSystemPrinting::Job &job = systemPrinting.jobs.first();
    EXPECT_EQ(job.printer,
              (SystemPrinter{QStringLiteral("front-labels"), QStringLiteral("Shelf labels")}));
    EXPECT_EQ(job.name, QStringLiteral("barcode-2000000000015"));
    // The page has the 2:1 shape of the 600 by 300 preview, not the 50 by 30 of the profile.
    EXPECT_EQ(job.format.width, 144);
    EXPECT_EQ(job.format.height, 72);

    systemPrinting.spoolerTakesJobs = false;
    click("stickerPrint");
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }, 5000));
    // The signal carries the translation key, not the translated text.
    EXPECT_EQ(failed.first().first().toString(), QStringLiteral("printers.err.writeFailed"));
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(PrintStickerDialogTest, DownloadSavesThePdfUnderASafeName)
{
    QTemporaryDir folder;
    // The fake's answer to the save dialog. It differs from the suggested name, so the two can be
    // checked apart.
    files.nextSavePath = folder.filePath(QStringLiteral("sticker.pdf"));
    open(QStringLiteral("AB/12:c"));
    click("stickerDownload");
    ASSERT_TRUE(QTest::qWaitFor([this] { return QFile::exists(files.nextSavePath); }, 5000));
    // The slash and the colon each become an underscore, which turns AB/12:c into AB_12_c.
    EXPECT_EQ(files.suggestedNames, QStringList{QStringLiteral("barcode-AB_12_c.pdf")});
    QFile saved(files.nextSavePath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), *dialog->state().pdf());
}

// A file that cannot be written where the user chose says so instead of going quiet.
TEST_F(PrintStickerDialogTest, ADownloadThatCannotBeSavedSaysSo)
{
    QTemporaryDir folder;
    // The temporary folder exists but the one inside it does not, so opening the file for writing
    // fails.
    files.nextSavePath = folder.filePath(QStringLiteral("no such folder/sticker.pdf"));
    open();
    click("stickerDownload");
    ASSERT_TRUE(QTest::qWaitFor([this] { return AppSnackBar::shownOver(&host) != nullptr; }, 5000));
    const AppSnackBar *bar = AppSnackBar::shownOver(&host);
    EXPECT_EQ(bar->tone(), SnackBarTone::error);
    EXPECT_EQ(bar->message(), context().translator->tr(QStringLiteral("barcode.downloadFailed")));
    EXPECT_FALSE(QFile::exists(files.nextSavePath));
}

TEST_F(PrintStickerDialogTest, ReadsRightToLeftInArabic)
{
    context().translator->setLanguage(QStringLiteral("ar"));
    open();
    saveCheckedPicture(*dialog->window(), QStringLiteral("sticker_dialog_ar.png"));
    // The layout direction belongs to the whole application, so it is set back or later tests in
    // this process would run mirrored.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// A code that no barcode carries leaves the frame with the failure text and nothing to print.
TEST_F(PrintStickerDialogTest, ACodeNoBarcodeCarriesShowsTheFailureAndPrintsNothing)
{
    // Not through open(), which would wait for a PDF that this code never gets.
    dialog = new PrintStickerDialog(&host, context(), nullptr, QStringLiteral("año1"),
                                    QStringLiteral("Mustard oil 1L"), 250);
    run = std::make_unique<QCoro::Task<>>(dialog->run());
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog->state().previewFailed(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(find<QLabel>("stickerFrame")->text(),
              context().translator->tr(QStringLiteral("barcode.addFailed")));
    EXPECT_FALSE(dialog->state().pdf().has_value());
    EXPECT_FALSE(find<QPushButton>("stickerPrint")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("stickerDownload")->isEnabled());
}
