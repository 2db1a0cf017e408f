/*
 * Reports size changes of the top-level widget above an owner through a callback. Moves and
 * showing of the owner look the window up again, resizes of the window do not, and all of them end
 * in a comparison with the last known size.
 */
#include "core/widgets/window_size.h"

#include <QEvent>

namespace corvanta {

WindowSize::WindowSize(QWidget *owner, std::function<void(QSize)> onChange)
    : QObject(owner)
    , _owner(owner)
    , _onChange(std::move(onChange))
{
    _owner->installEventFilter(this);
    attach();
    _last = size();
}

QSize WindowSize::size() const
{
    return _window ? _window->size() : _owner->size();
}

bool WindowSize::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _owner && event->type() == QEvent::ParentChange) {
        // After the move has finished: the owner may change its visibility in answer, which the
        // move itself would otherwise undo.
        QMetaObject::invokeMethod(
            this,
            [this] {
                attach();
                check();
            },
            Qt::QueuedConnection);
    } else if (watched == _owner && event->type() == QEvent::Show) {
        attach();
        check();
    } else if (watched == _window && event->type() == QEvent::Resize)
        check();
    return QObject::eventFilter(watched, event);
}

void WindowSize::attach()
{
    QWidget *window = _owner->window();
    if (window != _window) {
        // When the owner was its own window, one filter served both roles; removing it would lose
        // the owner's later events.
        if (_window && _window != _owner)
            _window->removeEventFilter(this);
        _window = window;
        if (_window != _owner)
            _window->installEventFilter(this);
    }
}

void WindowSize::check()
{
    const QSize now = size();
    if (now == _last)
        return;
    // Stored before the call, so a callback that leads back here finds no change.
    _last = now;
    _onChange(now);
}

} // namespace corvanta
