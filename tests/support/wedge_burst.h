#pragma once

#include "core/keyboard/wedge_scanner_mixin.h"
#include "support/await.h"
#include "support/manual_clock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace corvanta::test {

// The first keys of a keyboard-wedge scanner's burst into `target`, a few milliseconds apart,
// and no more: the burst is still arriving afterwards.
inline void wedgeBurstStart(ManualClock &clock, QWidget *target, const QString &keys)
{
    clock.advance(std::chrono::milliseconds(500));
    for (const QChar character : keys) {
        clock.advance(std::chrono::milliseconds(3));
        QTest::keyClick(target, character.toLatin1());
    }
}

// The rest of a burst: its keys, the closing Enter, and the wait until the burst has settled.
inline void wedgeBurstEnd(ManualClock &clock, QWidget *target, const QString &keys)
{
    for (const QChar character : keys) {
        clock.advance(std::chrono::milliseconds(3));
        QTest::keyClick(target, character.toLatin1());
    }
    clock.advance(std::chrono::milliseconds(3));
    QTest::keyClick(target, Qt::Key_Return);
    waitOutTimersOf(WedgeScannerMixin::kSettleDelay);
    QCoreApplication::processEvents();
    clock.advance(std::chrono::milliseconds(500));
}

// A keyboard-wedge scanner: the code's keys in one burst into `target`, then Enter; waits until
// the burst has settled.
inline void wedgeScan(ManualClock &clock, QWidget *target, const QString &code)
{
    wedgeBurstStart(clock, target, QString());
    wedgeBurstEnd(clock, target, code);
}

// Where the keyboard's keys go: the focused widget, else the window.
inline QWidget *keyTarget(QWidget *window)
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : window;
}

// A tap where a person sees `widget`: it goes to whatever lies on top there.
inline void tapWhere(QWidget *widget)
{
    QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, widget->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
}

// The keys pressed that reach a widget.
class KeysReaching : public QObject
{
public:
    explicit KeysReaching(QWidget *widget)
        : _widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~KeysReaching() override
    {
        if (_widget)
            _widget->removeEventFilter(this);
    }

    QList<int> keys;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent *>(event)->key());
        return false;
    }

private:
    QPointer<QWidget> _widget;
};

} // namespace corvanta::test
