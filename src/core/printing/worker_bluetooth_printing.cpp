/*
 * Runs blocking Bluetooth calls on a thread pool and lets coroutines await them. Listing and
 * sending turn what a worker throws into a PrintFailure, whereas the availability check turns it
 * into false. Probing and writing share one send path, which limits the wait and cancels the job
 * when the time is up. The jobs hold their own references to the backend and their data, so they
 * do not depend on the coroutine that started them.
 */
#include "core/printing/worker_bluetooth_printing.h"

#include "core/platform/url_launcher.h"
#include "core/printing/bluetooth_backend.h"
#include "core/printing/print_failure.h"

#include <QFutureWatcher>
#include <QUnhandledException>
#include <QUrl>
#include <QtConcurrent>

#include <QCoroFuture>
#include <QCoroSignal>

namespace corvanta {

namespace {

PrintFailureCode codeOf(const QString &backendCode)
{
    if (backendCode == u"unavailable")
        return PrintFailureCode::unavailable;
    if (backendCode == u"not_found")
        return PrintFailureCode::notFound;
    if (backendCode == u"connect_failed")
        return PrintFailureCode::connectFailed;
    if (backendCode == u"write_failed")
        return PrintFailureCode::writeFailed;
    return PrintFailureCode::unknown;
}

// A value of another type counts as zero; a plain toInt would also accept a text such as "5".
int integerOf(const QVariant &value)
{
    return value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ? value.toInt()
                                                                                     : 0;
}

// A PrintFailure passes as it is; any other error means Bluetooth is unavailable.
[[noreturn]] void rethrowAsPrintFailure(std::exception_ptr error)
{
    try {
        // Thrown again so that the handlers can sort it by type. QUnhandledException derives from
        // std::exception, so its handler must come before the general one, or the wrapped error
        // would not be unpacked.
        std::rethrow_exception(error);
    } catch (const PrintFailure &) {
        throw;
    } catch (const QUnhandledException &wrapped) {
        // What a worker threw, as the thread pool hands it over.
        if (wrapped.exception())
            rethrowAsPrintFailure(wrapped.exception());
        throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("worker failed"));
    } catch (const std::exception &other) {
        throw PrintFailure(PrintFailureCode::unavailable, QString::fromUtf8(other.what()));
    } catch (...) {
        throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("worker failed"));
    }
}

template <typename T>
QCoro::Task<T> resultOf(QFuture<T> future)
{
    try {
        co_return co_await std::move(future);
    } catch (...) {
        // This call does not return, so the coroutine needs no value on this path.
        rethrowAsPrintFailure(std::current_exception());
    }
}

} // namespace

QList<BondedBtDevice> bondedDevicesFromMaps(const QList<QVariantMap> &maps)
{
    QList<BondedBtDevice> devices;
    for (const QVariantMap &map : maps) {
        const QVariant address = map.value(QStringLiteral("address"));
        // Without an address there is nothing to connect to, so the entry is skipped.
        if (address.typeId() != QMetaType::QString || address.toString().isEmpty())
            continue;
        const QVariant name = map.value(QStringLiteral("name"));
        const QVariant spp = map.value(QStringLiteral("spp"));
        // The other fields are optional: an entry with just an address shows the address as its
        // name, has zero for both classes and false for spp.
        devices.append({name.typeId() == QMetaType::QString && !name.toString().isEmpty()
                            ? name.toString()
                            : address.toString(),
                        address.toString(), integerOf(map.value(QStringLiteral("deviceClass"))),
                        integerOf(map.value(QStringLiteral("majorClass"))),
                        spp.typeId() == QMetaType::Bool && spp.toBool()});
    }
    return devices;
}

WorkerBluetoothPrinting::WorkerBluetoothPrinting(std::shared_ptr<BluetoothBackend> backend,
                                                 UrlLauncher *urlLauncher,
                                                 std::chrono::milliseconds sendTimeout)
    : _backend(std::move(backend))
    , _urlLauncher(urlLauncher)
    , _sendTimeout(sendTimeout)
{}

// Blocks the destroying thread, without a time limit, until the pool's jobs have ended.
WorkerBluetoothPrinting::~WorkerBluetoothPrinting()
{
    // A worker whose wait timed out has had its socket closed, so it ends soon.
    _workers.waitForDone();
}

QCoro::Task<bool> WorkerBluetoothPrinting::ensurePermission()
{
    co_return true;
}

QCoro::Task<bool> WorkerBluetoothPrinting::isAvailable()
{
    // A check that fails for whatever reason counts as not available, so callers need no error
    // handling here.
    try {
        QFuture<bool> check =
            QtConcurrent::run(&_workers, [backend = _backend] { return backend->isAvailable(); });
        co_return co_await std::move(check);
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<QList<BondedBtDevice>> WorkerBluetoothPrinting::bondedDevices()
{
    QFuture<QList<QVariantMap>> listing =
        QtConcurrent::run(&_workers, [backend = _backend] { return backend->bondedDevices(); });
    const QList<QVariantMap> maps = co_await resultOf(std::move(listing));
    co_return bondedDevicesFromMaps(maps);
}

QCoro::Task<void> WorkerBluetoothPrinting::probe(QString address)
{
    // A probe is a send without bytes, so it takes the same path and reports the same failures as
    // a real job, the time limit included.
    QByteArray nothing;
    co_await send(std::move(address), std::move(nothing));
}

QCoro::Task<void> WorkerBluetoothPrinting::write(QString address, QByteArray bytes)
{
    co_await send(std::move(address), std::move(bytes));
}

QCoro::Task<void> WorkerBluetoothPrinting::send(QString address, QByteArray bytes)
{
    // Shared between this coroutine and the worker, because after a timeout the worker may still
    // be using it when the coroutine has ended.
    auto cancellation = std::make_shared<BtCancellation>();
    QFuture<std::optional<BtSendError>> job =
        QtConcurrent::run(&_workers, [backend = _backend, address, bytes, cancellation] {
            return backend->send(address, bytes, *cancellation);
        });
    QFutureWatcher<std::optional<BtSendError>> watcher;
    // The wait is set up before the watcher gets its future, so that a job which ends at once is
    // not missed. The time limit runs from here and therefore includes time the job spends queued
    // for a free thread.
    auto finished = qCoro(&watcher, &QFutureWatcherBase::finished, _sendTimeout);
    watcher.setFuture(job);
    const auto done = co_await std::move(finished);
    // An empty result means that the time ran out before the signal came.
    if (!done) {
        // The late result is dropped; closing the socket stops the worker from printing it.
        cancellation->cancel();
        throw PrintFailure(PrintFailureCode::connectFailed, QStringLiteral("timed out"));
    }
    // The job has finished by now; this fetches its result and translates an exception the worker
    // threw. An empty optional means the send succeeded.
    const std::optional<BtSendError> error = co_await resultOf(job);
    if (error)
        throw PrintFailure(codeOf(error->code), error->message);
}

QCoro::Task<void> WorkerBluetoothPrinting::openSettings(bool)
{
    // The same settings page whether or not the user was asked for a permission.
    if (!_urlLauncher || !_urlLauncher->openUrl(QUrl(QStringLiteral("ms-settings:bluetooth"))))
        throw PrintFailure(PrintFailureCode::unavailable,
                           QStringLiteral("the Bluetooth settings could not be opened"));
    // Makes the function a coroutine, so that the failure above reaches the caller through the
    // task.
    co_return;
}

} // namespace corvanta
