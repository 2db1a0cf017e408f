#pragma once

#include <QObject>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <functional>

namespace corvanta {

// Turns a burst of "the data changed" signals (every outbox row the sync engine delivers) into a
// few reloads: a request waits a short settle time, only one reload runs at a time, and requests
// that arrive while one runs make exactly one more after it.
class CoalescedReload : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSettle{200};

    // `reload` must not throw.
    CoalescedReload(std::function<QCoro::Task<>()> reload, QObject *parent = nullptr);

    void request();
    int reloadCount() const { return _count; }

private:
    QCoro::Task<> run();

    std::function<QCoro::Task<>()> _reload;
    QTimer _settle;
    bool _running = false;
    bool _again = false;
    int _count = 0;
};

} // namespace corvanta
