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
    // Every key press is announced by a shortcut override first: a key event after it is a new
    // one, even at the address of the last.
    if (type == QEvent::ShortcutOverride)
        _dispatched = {};
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    // The key that completed a step, ignored by its field, reaches the step's parent after the
    // focus moved there: it was seen already and must not count as a second key.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event == _dispatched.event && type == _dispatched.type && widget && _dispatched.stop &&
        widget->isAncestorOf(_dispatched.stop))
        return false;
    if (!isFirstStop(watched))
        return QObject::eventFilter(watched, event);
    _dispatched = {event, type, widget};
    return dispatch(*static_cast<QKeyEvent *>(event));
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
