#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QKeyEvent;

namespace corvanta {

// Answers true when it has consumed the key.
using KeyHandler = std::function<bool(const QKeyEvent &)>;

// The one application-wide dispatcher of hardware keys: an event filter on the application that
// shows every key press and release to the registered handlers, in the order they registered,
// before the focused widget sees it. Each handler sees every key whatever the others answered; a
// key that any of them claims goes no further, so it never reaches the focused widget. Handlers
// never log what they see: password fields type through here too.
class KeyClaimBarrier : public QObject
{
    Q_OBJECT

public:
    using HandlerId = quint64;

    // Installed on the application on first use; lives as long as the application.
    static KeyClaimBarrier &instance();

    HandlerId addHandler(KeyHandler handler);
    void removeHandler(HandlerId id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyClaimBarrier(QObject *parent);
    bool dispatch(const QKeyEvent &event);

    struct Entry
    {
        HandlerId id;
        KeyHandler handler;
    };
    std::vector<Entry> _handlers;
    HandlerId _nextId = 1;

    // The key last shown to the handlers and where it was: a key its first stop ignored travels
    // on to the parents, and one of them may hold the focus by then.
    struct Dispatched
    {
        const QEvent *event = nullptr;
        QEvent::Type type = QEvent::None;
        QPointer<QWidget> stop;
    };
    Dispatched _dispatched;
};

} // namespace corvanta
