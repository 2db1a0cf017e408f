#include "core/keyboard/key_claim_barrier.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace corvanta {

namespace {

// A key event travels from the focused widget up through its parents, passing the application's
// filter at every step; only its first stop counts as the key.
bool isFirstStop(QObject *watched)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    QWidget *focus = QApplication::focusWidget();
    return focus ? widget == focus : widget->isWindow();
}

} // namespace

KeyClaimBarrier &KeyClaimBarrier::instance()
{
    static QPointer<KeyClaimBarrier> barrier;
    if (!barrier)
        barrier = new KeyClaimBarrier(qApp);
    return *barrier;
}

KeyClaimBarrier::KeyClaimBarrier(QObject *parent)
    : QObject(parent)
{
    parent->installEventFilter(this);
}

KeyClaimBarrier::HandlerId KeyClaimBarrier::addHandler(KeyHandler handler)
{
    const HandlerId id = _nextId++;
    _handlers.push_back({id, std::move(handler)});
    return id;
}

void KeyClaimBarrier::removeHandler(HandlerId id)
{
    std::erase_if(_handlers, [id](const Entry &entry) { return entry.id == id; });
}

bool KeyClaimBarrier::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && isFirstStop(watched))
        return dispatch(*static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

bool KeyClaimBarrier::dispatch(const QKeyEvent &event)
{
    // A handler may add or remove handlers (a page opened by a key binds its own).
    std::vector<HandlerId> ids;
    ids.reserve(_handlers.size());
    for (const Entry &entry : _handlers)
        ids.push_back(entry.id);
    bool claimed = false;
    for (HandlerId id : ids) {
        const auto found = std::find_if(_handlers.begin(), _handlers.end(),
                                        [id](const Entry &entry) { return entry.id == id; });
        if (found == _handlers.end())
            continue;
        const KeyHandler handler = found->handler;
        claimed = handler(event) || claimed;
    }
    return claimed;
}

} // namespace corvanta
