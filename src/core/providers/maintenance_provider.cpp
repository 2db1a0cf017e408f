/*
 * Holds the maintenance state and polls the backend while it lasts. report() switches the state on
 * and starts the timer, each timeout runs check(), and clear() switches the state off and stops
 * the timer. Listeners hear of this through the changed signal, which notify() sends until
 * dispose() has been called.
 */
#include "core/providers/maintenance_provider.h"

#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"

#include <QPointer>

namespace corvanta {

MaintenanceProvider::MaintenanceProvider(ApiClient &api, std::chrono::milliseconds pollInterval,
                                         QObject *parent)
    : QObject(parent)
    , _api(api)
{
    _pollTimer.setInterval(pollInterval);
    connect(&_pollTimer, &QTimer::timeout, this, [this] { check(); });
}

QString MaintenanceProvider::message(const Translator &translator) const
{
    return resolveMaintenanceMessage(translator, _custom, _message);
}

void MaintenanceProvider::report(const QString &message, bool custom)
{
    // Compared before the fields are overwritten, so repeated reports of the same outage stay
    // silent.
    const bool changedState = !_isActive || _message != message || _custom != custom;
    _isActive = true;
    _message = message;
    _custom = custom;
    // A running timer is left alone, since start() would restart the interval and frequent reports
    // could put off the check again and again.
    if (!_pollTimer.isActive() && !_disposed)
        _pollTimer.start();
    if (changedState)
        notify();
}

QCoro::Task<> MaintenanceProvider::check()
{
    if (_checking)
        co_return;
    // The provider may be deleted while the request is awaited, so no member is touched after that
    // before this pointer is tested.
    QPointer<MaintenanceProvider> self(this);
    _checking = true;
    notify();
    try {
        const QString path = QStringLiteral("/maintenance");
        ApiRequestOptions options{.noCache = true};
        const ApiResponse response = co_await _api.get(path, std::move(options));
        if (!self)
            co_return;
        if (response.data.isMap()) {
            const JsonObject body = response.data.toMap();
            const JsonValue maintenance = body.value(QLatin1String("maintenance"));
            const JsonValue message = body.value(QLatin1String("message"));
            // Maintenance goes on only for a true value; an answer without the key ends it too.
            if (!maintenance.isTrue()) {
                clear();
            } else if (message.isString()) {
                _message = message.toString();
                _custom = body.value(QLatin1String("custom")).isTrue();
            }
        }
    } catch (const ApiException &error) {
        if (!self)
            co_return;
        // A 404 ends maintenance just as a negative answer does.
        if (error.statusCode() == 404)
            clear();
        else
            ErrorReporter::report(std::current_exception(),
                                  QStringLiteral("MaintenanceProvider.check"));
    } catch (...) {
        ErrorReporter::report(std::current_exception(),
                              QStringLiteral("MaintenanceProvider.check"));
    }
    // Needed for the catch-all branch too, which has not tested the pointer.
    if (!self)
        co_return;
    _checking = false;
    notify();
}

void MaintenanceProvider::dispose()
{
    _pollTimer.stop();
    _disposed = true;
    disconnect(this, &MaintenanceProvider::changed, nullptr, nullptr);
}

void MaintenanceProvider::clear()
{
    _pollTimer.stop();
    _isActive = false;
    _message.clear();
    _custom = false;
    notify();
}

void MaintenanceProvider::notify()
{
    if (!_disposed)
        Q_EMIT changed();
}

} // namespace corvanta
