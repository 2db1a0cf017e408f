/*
 * Runs the print service against a fixture that records what reaches its outer ends: the dot
 * widths and receipts rendered, the bytes sent and the jobs given to system printing. A test
 * awaits one print call and then reads those records. A receipt for a network printer ends as
 * bytes in sent, while one for a system printer ends as a PDF in the system printing jobs. The job
 * builders are static and are also called directly, either as the subject or to make the expected
 * bytes.
 */
#include "core/printing/escpos_encoder.h"
#include "core/printing/label_renderer.h"
#include "core/printing/print_service.h"
#include "rgba_image.h"
#include "support/print_service_fixture.h"
#include "support/qt_printers.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

using Fixture = test::PrintServiceFixture;

TEST(PrintService, DrawsReceiptsAtThePrintersWidth)
{
    struct Case
    {
        PrinterRole role;
        int paperWidthMm;
        int dots;
    };
    // The step between the two receipt widths lies just above 58 mm: 58 gives 384 dots, while 59
    // already gives the same 576 as 80. The label printer gets 400 dots for 50 mm, which is 8 to
    // the millimetre.
    const Case cases[] = {{PrinterRole::receipt, 58, 384},
                          {PrinterRole::receipt, 59, 576},
                          {PrinterRole::receipt, 80, 576},
                          {PrinterRole::label, 50, 400}};
    Fixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paperWidthMm);
        const PrinterProfile printer = Fixture::profile(PrinterTransportType::network,
                                                        u"192.168.1.50"_qs, c.role, c.paperWidthMm);
        test::await(f.service.printReceiptTo(printer, test::sampleReceipt(), u"en"_qs));
        // One fixture serves all cases, so the newest entry belongs to this one.
        EXPECT_EQ(f.renderedDots.last(), c.dots);
    }
    EXPECT_EQ(f.sent.size(), 4);
}

TEST(PrintService, ReceiptJobOpensTheDrawerFeedsAndCutsAsTheProfileSays)
{
    // Sixteen dots fill two whole bytes a row, and columns 0, 3, 6, 9, 12 and 15 are set.
    const MonoBitmap bitmap = test::monoImage(16, 3, [](int x, int) { return x % 3 == 0; });
    // Taken from the encoder itself, so the test pins what stands around the picture and not the
    // picture's own format.
    const QByteArray raster = EscPosEncoder().raster(bitmap).build();
    // The lengths are spelled out because the sequences hold zero bytes, at which a length
    // measured from the text would stop.
    const QByteArray start("\x1b\x40\x1b\x61\x00", 5);
    const QByteArray pulse("\x1b\x70\x00\x19\xfa", 5);
    const QByteArray cut("\x1d\x56\x42\x00", 4);
    struct Case
    {
        const char *name;
        // The profile's option; the pulse also needs openDrawer, which the caller passes for each
        // sale.
        bool drawerKick;
        bool openDrawer;
        // Ends up as the last byte of the feed sequence, 3 as \x03; with 0 the whole sequence is
        // left out.
        int feedLines;
        bool autoCut;
        QByteArray expected;
    };
    const Case cases[] = {
        {"cash sale on a printer with every option", true, true, 3, true,
         start + pulse + raster + QByteArray("\x1b\x64\x03", 3) + cut},
        {"cash sale, drawer kick off", false, true, 3, true,
         start + raster + QByteArray("\x1b\x64\x03", 3) + cut},
        {"card sale, drawer kick on", true, false, 3, true,
         start + raster + QByteArray("\x1b\x64\x03", 3) + cut},
        {"no feed, no cut", true, true, 0, false, start + pulse + raster},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrinterProfile printer = Fixture::profile(PrinterTransportType::network, u"prn-01"_qs);
        printer.drawerKick = c.drawerKick;
        printer.feedLines = c.feedLines;
        printer.autoCut = c.autoCut;
        // Hex text keeps a mismatch readable in the test output.
        EXPECT_EQ(PrintService::buildReceiptJob(printer, bitmap, c.openDrawer).toHex(' '),
                  c.expected.toHex(' '));
    }
}

TEST(PrintService, SystemPrintersGetAPdfRollWithoutADialog)
{
    Fixture f;
    const PrinterProfile printer =
        Fixture::profile(PrinterTransportType::system, u"ipp://localhost/printers/front"_qs);
    test::await(f.service.printReceiptTo(printer, test::sampleReceipt(), u"en"_qs, true));

    ASSERT_EQ(f.systemPrinting.jobs.size(), 1);
    const test::FakeSystemPrinting::Job &job = f.systemPrinting.jobs.first();
    EXPECT_EQ(job.printer, (SystemPrinter{printer.address, printer.name}));
    EXPECT_EQ(job.name, u"R-1001"_qs);
    // 80 mm in points, at 72 to the inch: 80 / 25.4 * 72 = 226.77. The margins below follow the
    // same sum, 5 / 25.4 * 72 = 14.17.
    EXPECT_NEAR(job.format.width, 226.7716535433071, 1e-9);
    EXPECT_TRUE(job.format.isRoll());
    const qreal fiveMm = 14.173228346456694;
    EXPECT_EQ(job.format.margins, QMarginsF(fiveMm, fiveMm, fiveMm, fiveMm));
    EXPECT_TRUE(job.pdf.startsWith("%PDF"));
    // The PDF goes round the raw byte path, so nothing may show up there.
    EXPECT_TRUE(f.sent.isEmpty());

    // A refusal by the spooler has to reach the caller as a PrintFailure.
    f.systemPrinting.spoolerTakesJobs = false;
    const std::optional<PrintFailure> refused =
        Fixture::failureOf(f.service.printReceiptTo(printer, test::sampleReceipt(), u"en"_qs));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->toString(), u"PrintFailure(writeFailed: spooler refused)"_qs);
}

TEST(PrintService, TransportsRefuseProfilesTheyCannotReach)
{
    struct Case
    {
        PrinterTransportType transport;
        QString address;
        QString failure; // empty when a transport is made
    };
    // The message quotes the address untrimmed, hence the two spaces before :9100 in the
    // blank-host case.
    const Case cases[] = {
        {PrinterTransportType::network, u"192.168.1.50:9101"_qs, {}},
        {PrinterTransportType::network, u"prn-01:9a"_qs,
         u"PrintFailure(invalidProfile: bad address prn-01:9a)"_qs},
        {PrinterTransportType::network, u" :9100"_qs,
         u"PrintFailure(invalidProfile: bad address  :9100)"_qs},
        {PrinterTransportType::usb, u"/dev/usb/lp0"_qs, {}},
        {PrinterTransportType::system, u"ipp://localhost/printers/front"_qs,
         u"PrintFailure(invalidProfile: system transport has no raw pipe)"_qs},
    };
    Fixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const PrinterProfile printer = Fixture::profile(c.transport, c.address);
        // Either branch checks the expectation: a transport made where a failure is due fails on
        // the isEmpty check, and a throw for a usable profile fails on comparing its text with an
        // empty one.
        try {
            EXPECT_NE(f.service.defaultTransport(printer), nullptr);
            EXPECT_TRUE(c.failure.isEmpty());
        } catch (const PrintFailure &failure) {
            EXPECT_EQ(failure.toString(), c.failure);
        }
    }
}

TEST(PrintService, TestReceiptIsAShortCashSaleWithoutTheDrawer)
{
    Fixture f;
    PrinterProfile printer = Fixture::profile(PrinterTransportType::network, u"prn-01"_qs);
    // With the option on, a missing pulse can only mean that the test sale did not ask for the
    // drawer.
    printer.drawerKick = true;
    test::await(f.service.printTestTo(printer, u"en"_qs));

    ASSERT_EQ(f.rendered.size(), 1);
    const ReceiptData &receipt = f.rendered.first();
    // The digits are the last five of 1765000123456, the clock reading from which the date below
    // is also made.
    EXPECT_EQ(receipt.receiptNumber, u"TEST-23456"_qs);
    EXPECT_EQ(receipt.shopName, u"Corvanta"_qs);
    // An optional is true as soon as it holds something, even an empty string, so these must be
    // absent and not merely blank.
    EXPECT_FALSE(receipt.shopAddress || receipt.shopPhone || receipt.taxId);
    ASSERT_EQ(receipt.items.size(), 1);
    EXPECT_EQ(receipt.items.first().name, u"Test item"_qs);
    EXPECT_EQ(receipt.items.first().quantity, 1);
    EXPECT_EQ(receipt.items.first().unitPrice, 10);
    EXPECT_EQ(receipt.total, 10);
    EXPECT_EQ(receipt.paymentMethod, u"CASH"_qs);
    EXPECT_FALSE(receipt.cashReceived || receipt.change);
    EXPECT_EQ(receipt.taxMode, TaxMode::none);
    EXPECT_EQ(receipt.dateText, QDateTime::fromMSecsSinceEpoch(1'765'000'123'456)
                                    .toLocalTime()
                                    .toString(u"yyyy-MM-dd HH:mm"_qs));
    ASSERT_EQ(f.sent.size(), 1);
    // These two bytes open the pulse sequence; the search leaves out the rest, so a pulse with
    // other parameters is found too.
    EXPECT_FALSE(f.sent.first().contains(QByteArray("\x1b\x70", 2)));
}

TEST(PrintService, TestLabelIsOneTsplLabelOfTheProfilesSize)
{
    Fixture f;
    const PrinterProfile printer =
        Fixture::profile(PrinterTransportType::network, u"prn-02"_qs, PrinterRole::label, 50);
    test::await(f.service.printTestTo(printer, u"en"_qs));
    // The profile is given a width but no height here, and the label comes out 30 mm high.
    const QByteArray expected = PrintService::buildLabelJob(
        printer, renderLabelBitmap(u"2000000000015"_qs, u"Corvanta"_qs, {}, {}, 50, 30));
    ASSERT_EQ(f.sent.size(), 1);
    EXPECT_TRUE(f.sent.first().startsWith("SIZE 50 mm,30 mm\r\n"));
    EXPECT_EQ(f.sent.first(), expected);
    EXPECT_TRUE(f.rendered.isEmpty());
}

} // namespace
} // namespace corvanta
