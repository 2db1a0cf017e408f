/*
 * Drives the Bluetooth printing classes against a scripted platform layer, so no radio or printer
 * takes part. A worker test shares one FakeBackend with a WorkerBluetoothPrinting: it sets the
 * backend's public fields, awaits a task, then looks at what the backend recorded or which
 * PrintFailure came out. The backend speaks in untyped maps and string codes, and the tests fix
 * how these become typed devices and failure codes. Address parsing and the unavailable
 * implementation are checked without a backend.
 */
#include "core/printing/bluetooth_backend.h"
#include "core/printing/bluetooth_printing.h"
#include "core/printing/print_failure.h"
#include "core/printing/worker_bluetooth_printing.h"

#include "support/await.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// A platform layer that answers as a test tells it, from the worker thread.
class FakeBackend final : public BluetoothBackend
{
public:
    // Tests write these settings without _mutex, so they must change them only between awaited
    // calls, not while the worker is inside the backend.
    QList<QVariantMap> devices;
    bool available = true;
    bool failListing = false;
    std::optional<BtSendError> sendError;
    // Sends wait here until cancelled, as a printer that never answers.
    bool hang = false;

    QList<QVariantMap> bondedDevices() override
    {
        // The exception text has to reach the caller as the message of an "unavailable"
        // PrintFailure.
        if (failListing)
            throw std::runtime_error("find failed (5)");
        return devices;
    }
    bool isAvailable() override
    {
        if (!available)
            throw std::runtime_error("no radio");
        return true;
    }
    std::optional<BtSendError> send(QString address, QByteArray bytes,
                                    BtCancellation &cancellation) override
    {
        if (hang) {
            // The lock is held from before the closer is registered until the wait releases it, so
            // a closer on another thread cannot set _closed in between and have its wake-up
            // missed.
            std::unique_lock lock(_mutex);
            cancellation.setCloser([this] {
                const std::lock_guard closed(_mutex);
                _closed = true;
                _wake.notify_all();
            });
            // The predicate keeps a spurious wake-up from ending the wait before the closer has
            // run.
            _wake.wait(lock, [this] { return _closed; });
            // Recorded once the closer has ended the wait; the timeout test expects the
            // cancellation to be flagged by then.
            lateSendCancelled = cancellation.isCancelled();
            // This result comes after the caller has given up, so the timeout test must see "timed
            // out" and not "closed".
            return BtSendError{QStringLiteral("connect_failed"), QStringLiteral("closed")};
        }
        const std::lock_guard lock(_mutex);
        // Recorded before sendError is returned, so a failing send is listed too, while a hanging
        // one never gets this far.
        sent.append({address, bytes});
        return sendError;
    }

    QList<std::pair<QString, QByteArray>> sent;
    bool lateSendCancelled = false;

private:
    // Guards sent and _closed, which the worker and the closer may touch from different threads.
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _closed = false;
};

// Turns a thrown PrintFailure into a value to inspect. Success gives nullopt and drops the task's
// result; an exception of another type passes through and fails the test.
template <typename T>
std::optional<PrintFailure> failureOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const PrintFailure &failure) {
        return failure;
    }
    return std::nullopt;
}

// Builds one map as the platform would report it. The major class is 0x600 whenever deviceClass
// holds any value, even text, so a device with class "x" is expected with class 0 but major class
// 0x600.
QVariantMap device(const QVariant &name, const QVariant &address, const QVariant &deviceClass,
                   const QVariant &spp)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("address"), address},
            {QStringLiteral("deviceClass"), deviceClass},
            {QStringLiteral("majorClass"), deviceClass.isValid() ? QVariant(0x600) : QVariant()},
            {QStringLiteral("spp"), spp}};
}

} // namespace

TEST(BluetoothAddress, ReadsTwelveHexDigitsWrittenAnyWay)
{
    // The first three spell one address with colons, with hyphens, and as bare digits between
    // blanks. The others have 11 digits, 13 digits, a letter past F, and no text at all.
    const struct
    {
        QString text;
        std::optional<quint64> value;
    } cases[] = {
        {QStringLiteral("00:11:22:aa:bb:cc"), 0x001122AABBCCull},
        {QStringLiteral("00-11-22-AA-BB-CC"), 0x001122AABBCCull},
        {QStringLiteral("  001122AABBCC "), 0x001122AABBCCull},
        {QStringLiteral("00:11:22:AA:BB:C"), std::nullopt},
        {QStringLiteral("00:11:22:AA:BB:CCD"), std::nullopt},
        {QStringLiteral("00:11:22:AA:BB:CG"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(parseBluetoothAddress(c.text), c.value);
    }
    // Leading zeros must be restored: the number alone no longer shows that its top byte was 00.
    EXPECT_EQ(formatBluetoothAddress(0x0011223344ABull), QStringLiteral("00:11:22:33:44:AB"));
    EXPECT_EQ(formatBluetoothAddress(0), QStringLiteral("00:00:00:00:00:00"));
}

TEST(WorkerBluetoothPrinting, ListsDevicesFromThePlatformsMaps)
{
    auto backend = std::make_shared<FakeBackend>();
    // Four maps yield three devices. An empty name is replaced by the address, an entry without an
    // address is dropped, and values of the wrong type fall back to 0 and false, so the text
    // "true" does not count as true.
    backend->devices = {
        device(QStringLiteral("RPP02N"), QStringLiteral("00:11:22:33:44:55"), 0x680, true),
        device(QString(), QStringLiteral("66:77:88:99:AA:BB"), 0x680, false),
        device(QStringLiteral("no address"), QString(), 0x680, true),
        device(QStringLiteral("wrong types"), QStringLiteral("01:02:03:04:05:06"),
               QStringLiteral("x"), QStringLiteral("true")),
    };
    WorkerBluetoothPrinting bluetooth(backend, nullptr);
    const QList<BondedBtDevice> devices = await(bluetooth.bondedDevices());
    EXPECT_EQ(
        devices,
        (QList<BondedBtDevice>{
            {QStringLiteral("RPP02N"), QStringLiteral("00:11:22:33:44:55"), 0x680, 0x600, true},
            {QStringLiteral("66:77:88:99:AA:BB"), QStringLiteral("66:77:88:99:AA:BB"), 0x680, 0x600,
             false},
            {QStringLiteral("wrong types"), QStringLiteral("01:02:03:04:05:06"), 0, 0x600, false},
        }));
    EXPECT_TRUE(await(bluetooth.isAvailable()));
    EXPECT_TRUE(await(bluetooth.ensurePermission()));

    // The same object is asked again after the backend changes, so an answer remembered from the
    // calls above would fail here.
    backend->failListing = true;
    backend->available = false;
    const std::optional<PrintFailure> failure = failureOf(bluetooth.bondedDevices());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->toString(), QStringLiteral("PrintFailure(unavailable: find failed (5))"));
    EXPECT_FALSE(await(bluetooth.isAvailable())) << "a failing check means unavailable";
}

TEST(WorkerBluetoothPrinting, SendsOnAWorkerAndMapsThePlatformsCodes)
{
    auto backend = std::make_shared<FakeBackend>();
    WorkerBluetoothPrinting bluetooth(backend, nullptr);
    BluetoothPrinterTransport transport(QStringLiteral("00:11:22:33:44:55"), bluetooth);
    await(transport.send(QByteArray("SIZE 50 mm,30 mm\r\n")));
    await(bluetooth.probe(QStringLiteral("00:11:22:33:44:55")));
    // Asserted because the next lines index the list; the probe shows up as a send with an empty
    // payload.
    ASSERT_EQ(backend->sent.size(), 2);
    EXPECT_EQ(backend->sent[0].second, QByteArray("SIZE 50 mm,30 mm\r\n"));
    EXPECT_EQ(backend->sent[1].second, QByteArray()) << "a probe sends nothing";

    // The four known codes each have their own PrintFailureCode, and an unrecognised one becomes
    // unknown. The backend's message must pass through unchanged in every case.
    const struct
    {
        QString code;
        PrintFailureCode expected;
    } codes[] = {
        {QStringLiteral("not_found"), PrintFailureCode::notFound},
        {QStringLiteral("unavailable"), PrintFailureCode::unavailable},
        {QStringLiteral("connect_failed"), PrintFailureCode::connectFailed},
        {QStringLiteral("write_failed"), PrintFailureCode::writeFailed},
        {QStringLiteral("other"), PrintFailureCode::unknown},
    };
    for (const auto &c : codes) {
        SCOPED_TRACE(c.code.toStdString());
        backend->sendError = BtSendError{c.code, QStringLiteral("send failed (10054)")};
        const std::optional<PrintFailure> failure =
            failureOf(bluetooth.write(QStringLiteral("00:11:22:33:44:55"), QByteArray("x")));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->code(), c.expected);
        EXPECT_EQ(failure->message(), QStringLiteral("send failed (10054)"));
    }
}

TEST(WorkerBluetoothPrinting, APrinterThatNeverAnswersTimesOutAndItsSocketIsClosed)
{
    auto backend = std::make_shared<FakeBackend>();
    backend->hang = true;
    {
        // The 100 ms limit is what ends this write, as the backend would wait until its closer is
        // called.
        WorkerBluetoothPrinting bluetooth(backend, nullptr, std::chrono::milliseconds(100));
        const std::optional<PrintFailure> failure =
            failureOf(bluetooth.write(QStringLiteral("00:11:22:33:44:55"), QByteArray("x")));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->toString(), QStringLiteral("PrintFailure(connectFailed: timed out)"));
    } // waits for the worker
    // Read without _mutex, which needs the worker to have finished; the shared pointer keeps the
    // backend alive after the inner scope has destroyed the printing object.
    EXPECT_TRUE(backend->lateSendCancelled);
    EXPECT_TRUE(backend->sent.isEmpty());
}

TEST(UnavailableBluetoothPrinting, IsNeverAvailableAndRefusesJobs)
{
    UnavailableBluetoothPrinting bluetooth;
    EXPECT_FALSE(await(bluetooth.isAvailable()));
    EXPECT_EQ(
        failureOf(bluetooth.write(QStringLiteral("00:11:22:33:44:55"), QByteArray("x")))->code(),
        PrintFailureCode::unavailable);
}
