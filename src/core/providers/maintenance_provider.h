#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <QCoroTask>

#include <chrono>

namespace corvanta {

class ApiClient;
class Translator;

// Whether the backend is in maintenance. A maintenance answer of any request reports it; from
// then on the backend is asked every poll interval until it says maintenance is over.
class MaintenanceProvider : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kPollInterval{20};

    explicit MaintenanceProvider(ApiClient &api,
                                 std::chrono::milliseconds pollInterval = kPollInterval,
                                 QObject *parent = nullptr);

    bool isActive() const { return _isActive; }
    bool isCustom() const { return _custom; }
    bool isChecking() const { return _checking; }
    bool isPolling() const { return _pollTimer.isActive(); }
    // The text to show: the operator's own message when there is one, else the standard one.
    QString message(const Translator &translator) const;

    // From the HTTP client's maintenance hook. Notifies only when something changed.
    void report(const QString &message, bool custom);
    // Asks the backend whether maintenance goes on. A check that is already running is not
    // repeated. Never throws: failures other than 404 leave the state and the polling as they are.
    QCoro::Task<> check();

    // Stops polling; afterwards nothing notifies.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void clear();
    void notify();

    ApiClient &_api;
    bool _isActive = false;
    QString _message;
    bool _custom = false;
    bool _checking = false;
    bool _disposed = false;
    QTimer _pollTimer;
};

} // namespace corvanta
