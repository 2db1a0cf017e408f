#pragma once

#include <QKeyEvent>
#include <QList>
#include <QWidget>

namespace corvanta::test {

// A focusable widget that notes the keys that reach it.
class KeyRecorder : public QWidget
{
public:
    KeyRecorder() { setFocusPolicy(Qt::StrongFocus); }
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
};

} // namespace corvanta::test
