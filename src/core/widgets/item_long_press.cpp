/*
 * Turns a left press that stays put into a call with the pressed row. A press starts a one-shot
 * timer, a move or an early release stops it, and the timer's end makes the call. The flag _fired
 * carries that outcome to the release, which is then kept from the view.
 */
#include "core/widgets/item_long_press.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>

namespace corvanta {

ItemLongPress::ItemLongPress(QAbstractItemView *view,
                             std::function<void(const QModelIndex &)> onLongPress)
    : QObject(view)
    , _view(view)
    , _onLongPress(std::move(onLongPress))
{
    _hold.setSingleShot(true);
    _hold.setInterval(kHold);
    connect(&_hold, &QTimer::timeout, this, [this] {
        // The persistent index turns invalid if its row is removed during the hold, and then
        // nothing is reported.
        if (!_pressed.isValid())
            return;
        // Set before the call, so that a release handled while the callback runs, as in a dialog's
        // own event loop, is swallowed too.
        _fired = true;
        _onLongPress(_pressed);
    });
    // An item view receives its mouse events on the viewport, not on the view itself.
    view->viewport()->installEventFilter(this);
}

bool ItemLongPress::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        // Clears what a hold may have left behind if its release never came here.
        _fired = false;
        _hold.stop();
        if (press->button() != Qt::LeftButton)
            break;
        _origin = press->position().toPoint();
        _pressed = _view->indexAt(_origin);
        if (_pressed.isValid())
            _hold.start();
        break;
    }
    case QEvent::MouseMove: {
        const QPoint moved = static_cast<QMouseEvent *>(event)->position().toPoint() - _origin;
        // A move this long is a drag, not a hold.
        if (moved.manhattanLength() >= QApplication::startDragDistance())
            _hold.stop();
        break;
    }
    case QEvent::MouseButtonRelease:
        _hold.stop();
        // Reading and clearing in one step swallows a single release; the next one passes again.
        if (std::exchange(_fired, false))
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvanta
