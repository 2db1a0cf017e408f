/*
 * request() either starts a single-shot timer or, while run() is looping, sets a flag that sends
 * the loop round once more.
 */
#include "core/providers/coalesced_reload.h"

#include <QPointer>

namespace corvanta {

CoalescedReload::CoalescedReload(std::function<QCoro::Task<>()> reload, QObject *parent)
    : QObject(parent)
    , _reload(std::move(reload))
{
    _settle.setSingleShot(true);
    _settle.setInterval(kSettle);
    connect(&_settle, &QTimer::timeout, this, [this] { run(); });
}

void CoalescedReload::request()
{
    if (_running) {
        _again = true;
        return;
    }
    // A timer already running is not restarted, so steady requests cannot keep postponing the
    // reload.
    if (!_settle.isActive())
        _settle.start();
}

QCoro::Task<> CoalescedReload::run()
{
    QPointer<CoalescedReload> self(this);
    _running = true;
    do {
        _again = false;
        ++_count;
        co_await _reload();
        if (!self)
            co_return;
    } while (_again);
    _running = false;
}

} // namespace corvanta
