/*
 * Drives UsbPrinting and UsbPrinterTransport against a fake channel that records the calls it gets
 * and replies with whatever the test put into its answer. A test sets that answer, awaits the
 * coroutine, then checks the parsed devices, the recorded method and argument, or the PrintFailure
 * that came out. The channel is handed over by pointer, so it has to outlive the awaited call. A
 * null pointer stands for a platform that has no native side.
 */
#include "core/printing/print_failure.h"
#include "core/printing/usb_printing.h"

#include "support/await.h"
#include "support/fake_usb_printer_channel.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// An invalid name leaves the deviceName key out altogether, so a test can tell a missing name from
// one of the wrong type.
QVariantMap usbDevice(const QVariant &name, const QVariant &label, bool printerClass)
{
    QVariantMap map{{"label", label},
                    {"vendorId", 0x0416},
                    {"productId", 0x5011},
                    {"isPrinterClass", printerClass}};
    if (name.isValid())
        map.insert("deviceName", name);
    return map;
}

// The failure a call ends in, or nothing when it succeeds.
template <typename T>
std::optional<PrintFailure> usbFailureOf(QCoro::Task<T> task)
{
    // Only PrintFailure is turned into a value. Another exception type passes through, so it
    // cannot be mistaken for an expected failure.
    try {
        await(std::move(task));
    } catch (const PrintFailure &failure) {
        return failure;
    }
    return std::nullopt;
}

TEST(UsbPrintingTest, ListsReadableDevicesPrintersFirst)
{
    FakeUsbPrinterChannel channel;
    // Apart from the name, these fields have the wrong type. The device is still listed, with its
    // name as label, ids of 0 and no printer class: even 2.0 is not converted to 2.
    QVariantMap untyped{{"deviceName", "/dev/bus/usb/001/009"},
                        {"label", 5},
                        {"vendorId", "1155"},
                        {"productId", 2.0},
                        {"isPrinterClass", "true"}};
    // Six entries go in and four come out. A missing name and a numeric name drop the entry, while
    // an empty label falls back to the device name.
    channel.answer = QVariantList{
        usbDevice("/dev/bus/usb/001/004", "Keyboard", false),
        usbDevice(QVariant(), "Nameless", true),
        usbDevice(7, "Numbered", true),
        usbDevice("/dev/bus/usb/001/007", "", true),
        untyped,
        usbDevice("/dev/bus/usb/001/008", "POS-80", true),
    };

    const QList<UsbPrinterDevice> devices = await(UsbPrinting(&channel).listDevices());
    EXPECT_EQ(devices, (QList<UsbPrinterDevice>{
                           {"/dev/bus/usb/001/007", "/dev/bus/usb/001/007", 0x0416, 0x5011, true},
                           {"/dev/bus/usb/001/008", "POS-80", 0x0416, 0x5011, true},
                           {"/dev/bus/usb/001/004", "Keyboard", 0x0416, 0x5011, false},
                           {"/dev/bus/usb/001/009", "/dev/bus/usb/001/009", 0, 0, false},
                       }));
    ASSERT_EQ(channel.calls.size(), 1);
    EXPECT_EQ(channel.calls[0].method, QString("listDevices"));
    EXPECT_FALSE(channel.calls[0].argument.isValid());

    // A reply that is no list at all reads as no devices, not as a failure.
    channel.answer = QVariant();
    EXPECT_TRUE(await(UsbPrinting(&channel).listDevices()).isEmpty());
}

TEST(UsbPrintingTest, TransportHandsTheJobToTheNativeSide)
{
    FakeUsbPrinterChannel channel;
    // The length is given because the job ends in a zero byte, which would be lost if the end were
    // found by the terminator.
    const QByteArray job("\x1B\x40\x1D\x56\x42\x00", 6);
    await(UsbPrinterTransport("/dev/usb/lp0", UsbPrinting(&channel)).send(job));

    ASSERT_EQ(channel.calls.size(), 1);
    EXPECT_EQ(channel.calls[0].method, QString("print"));
    EXPECT_EQ(channel.calls[0].argument.toMap(),
              (QVariantMap{{"deviceName", "/dev/usb/lp0"}, {"bytes", job}}));
}

TEST(UsbPrintingTest, NativeFailuresBecomePrintFailures)
{
    // A missing message falls back to the code's text, and an unlisted code maps to unknown. The
    // last row shows both: paper_out without a message gives unknown with the text "paper_out".
    const struct
    {
        const char *code;
        std::optional<QString> message;
        PrintFailureCode expected;
        QString expectedMessage;
    } cases[] = {
        {"unavailable", std::nullopt, PrintFailureCode::unavailable, "unavailable"},
        {"permission_denied", "denied by user", PrintFailureCode::permissionDenied,
         "denied by user"},
        {"not_found", "unplugged", PrintFailureCode::notFound, "unplugged"},
        {"connect_failed", "busy", PrintFailureCode::connectFailed, "busy"},
        {"write_failed", "stalled", PrintFailureCode::writeFailed, "stalled"},
        {"paper_out", "no paper", PrintFailureCode::unknown, "no paper"},
        {"paper_out", std::nullopt, PrintFailureCode::unknown, "paper_out"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        FakeUsbPrinterChannel channel;
        channel.answer = UsbChannelError(c.code, c.message);
        const UsbPrinting usb(&channel);
        // Both calls have to translate the channel's error in the same way.
        for (const auto &failure :
             {usbFailureOf(usb.listDevices()), usbFailureOf(usb.write("/dev/usb/lp0", "job"))}) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->code(), c.expected);
            EXPECT_EQ(failure->message(), c.expectedMessage);
        }
    }
}

TEST(UsbPrintingTest, WithoutANativeSideUsbIsUnavailable)
{
    // The null channel must surface as a failure when the call is awaited, for listing and for
    // sending alike.
    const UsbPrinting usb(nullptr);
    const auto listing = usbFailureOf(usb.listDevices());
    const auto sending = usbFailureOf(UsbPrinterTransport("/dev/usb/lp0", usb).send("job"));
    for (const auto &failure : {listing, sending}) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->toString(), QString("PrintFailure(unavailable: no channel)"));
    }
}

} // namespace
