/*
 * Drives printReceiptSmart against a fixture that records what leaves the program, and checks
 * which way a receipt goes: to the default receipt printer, through the print dialog, or nowhere,
 * with a failure. The printer preferences are arranged before the call because they decide the
 * route. The result is then awaited and compared with the PDF jobs in systemPrinting.jobs and the
 * byte streams in sent. A direct print that fails does not fall back to the dialog, so the
 * directFailed rows expect no dialog job.
 */
#include "core/printing/receipt_print_flow.h"
#include "support/print_service_fixture.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace corvanta {
namespace {

using FlowFixture = test::PrintServiceFixture;

TEST(ReceiptPrintFlow, RoutesToTheDefaultPrinterOrTheSystemDialog)
{
    struct Case
    {
        const char *name;
        std::function<void(FlowFixture &)> arrange;
        ReceiptPrintRoute route;
        QString failure; // the failure's text form for directFailed
        int dialogJobs;  // jobs through the print dialog
        int spooledJobs; // jobs straight to a system printer
        int sentJobs;    // byte streams to a raw printer
    };
    // Saves the profile as well as naming it the default. The deleted-printer row sets only the
    // default id, so that id leads to no profile and the dialog is used.
    const auto useDefault = [](FlowFixture &f, const PrinterProfile &printer) {
        f.printerPrefs.saveProfile(printer);
        f.printerPrefs.setDefaultPrinter(PrinterRole::receipt, printer.id);
    };
    const Case cases[] = {
        {"no default receipt printer",
         [](FlowFixture &) {},
         ReceiptPrintRoute::systemDialog,
         {},
         1,
         0,
         0},
        {"the default names a deleted printer",
         [](FlowFixture &f) { f.printerPrefs.setDefaultPrinter(PrinterRole::receipt, u"gone"_qs); },
         ReceiptPrintRoute::systemDialog,
         {},
         1,
         0,
         0},
        {"a network printer",
         [&](FlowFixture &f) {
             // The address needs no port: this row sends its bytes, while prn-01:91x further down
             // fails on the part after the colon.
             useDefault(f, FlowFixture::profile(PrinterTransportType::network, u"prn-01"_qs));
         },
         ReceiptPrintRoute::direct,
         {},
         0,
         0,
         1},
        {"a system printer prints without a dialog",
         [&](FlowFixture &f) {
             useDefault(f, FlowFixture::profile(PrinterTransportType::system, u"ipp://front"_qs));
         },
         ReceiptPrintRoute::direct,
         {},
         0,
         1,
         0},
        {"a network address with letters for its port",
         [&](FlowFixture &f) {
             useDefault(f, FlowFixture::profile(PrinterTransportType::network, u"prn-01:91x"_qs));
         },
         ReceiptPrintRoute::directFailed,
         u"PrintFailure(invalidProfile: bad address prn-01:91x)"_qs, 0, 0, 0},
        {"a printer that does not answer",
         [&](FlowFixture &f) {
             useDefault(f, FlowFixture::profile(PrinterTransportType::network, u"prn-01"_qs));
             // An exception pointer lets a row supply an exception of its choice. A PrintFailure
             // keeps its code and detail on the way to the result.
             f.transportFailure = std::make_exception_ptr(
                 PrintFailure(PrintFailureCode::connectFailed, u"timeout"_qs));
         },
         ReceiptPrintRoute::directFailed, u"PrintFailure(connectFailed: timeout)"_qs, 0, 0, 0},
        {"an error that is no printing failure",
         [&](FlowFixture &f) {
             useDefault(f, FlowFixture::profile(PrinterTransportType::network, u"prn-01"_qs));
             // An exception of a foreign type is reported as code unknown, and its text "broken"
             // is left out of the failure's text form.
             f.transportFailure = std::make_exception_ptr(std::runtime_error("broken"));
         },
         ReceiptPrintRoute::directFailed, u"PrintFailure(unknown)"_qs, 0, 0, 0},
        {"a system printer whose spooler refuses",
         [&](FlowFixture &f) {
             useDefault(f, FlowFixture::profile(PrinterTransportType::system, u"ipp://front"_qs));
             // The refused job is still recorded, so this row counts one spooled job although the
             // route is directFailed.
             f.systemPrinting.spoolerTakesJobs = false;
         },
         ReceiptPrintRoute::directFailed, u"PrintFailure(writeFailed: spooler refused)"_qs, 0, 1,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row keeps saved printers and recorded jobs from leaking into the
        // next row's counts.
        FlowFixture f;
        c.arrange(f);
        const ReceiptPrintResult result =
            test::await(printReceiptSmart(f.context, test::sampleReceipt(), u"en"_qs, true));
        EXPECT_EQ(toString(result.route), toString(c.route));
        EXPECT_EQ(result.profile, f.printerPrefs.defaultPrinter(PrinterRole::receipt));
        EXPECT_EQ(result.failure ? result.failure->toString() : QString(), c.failure);
        int dialogJobs = 0;
        for (const test::FakeSystemPrinting::Job &job : f.systemPrinting.jobs) {
            // A job without a printer came through the dialog. The rest went to the spooler, so
            // the refused row, with one job that names a printer, gives 0 dialog jobs and 1 - 0 =
            // 1 spooled.
            dialogJobs += job.printer ? 0 : 1;
            EXPECT_EQ(job.name, u"R-1001"_qs);
            EXPECT_TRUE(job.pdf.startsWith("%PDF"));
        }
        EXPECT_EQ(dialogJobs, c.dialogJobs);
        EXPECT_EQ(f.systemPrinting.jobs.size() - dialogJobs, c.spooledJobs);
        EXPECT_EQ(f.sent.size(), c.sentJobs);
    }
}

TEST(ReceiptPrintFlow, ACashSaleOpensTheDrawerOfTheDefaultPrinter)
{
    FlowFixture f;
    PrinterProfile printer = FlowFixture::profile(PrinterTransportType::network, u"prn-01"_qs);
    printer.drawerKick = true;
    // No default is set here, yet a job is expected in sent, so saving this one printer has to be
    // enough to make it the receipt default.
    f.printerPrefs.saveProfile(printer);
    // The length is given because the third byte is zero; without it the array would end after two
    // bytes.
    const QByteArray pulse("\x1b\x70\x00\x19\xfa", 5);
    for (const bool cash : {true, false}) {
        SCOPED_TRACE(cash);
        test::await(printReceiptSmart(f.context, test::sampleReceipt(), u"en"_qs, cash));
        // Both rounds append to the same list, so last() is the job of this round. Comparing with
        // cash also proves that a sale without cash sends no pulse.
        EXPECT_EQ(f.sent.last().contains(pulse), cash);
    }
}

TEST(ReceiptPrintFlow, WithoutSystemPrintingTheDialogFailsToTheCaller)
{
    FlowFixture f;
    // With no printer saved the dialog is the only route, and it has nothing to print with. The
    // failure ends the call itself instead of arriving in result.failure as it does for direct
    // prints.
    f.context.systemPrinting = nullptr;
    const std::optional<PrintFailure> failure =
        FlowFixture::failureOf(printReceiptSmart(f.context, test::sampleReceipt(), u"en"_qs));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), PrintFailureCode::unavailable);
}

TEST(ReceiptPrintFlow, DialogJobIsNamedReceiptWithoutAReceiptNumber)
{
    FlowFixture f;
    ReceiptData data = test::sampleReceipt();
    data.receiptNumber.clear();
    test::await(printReceiptSmart(f.context, data, u"en"_qs));
    // Stops the test on an empty list, where first() must not be called.
    ASSERT_EQ(f.systemPrinting.jobs.size(), 1);
    EXPECT_EQ(f.systemPrinting.jobs.first().name, u"receipt"_qs);
}

} // namespace
} // namespace corvanta
