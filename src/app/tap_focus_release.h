#pragma once

#include <QObject>

class QWidget;

namespace corvanta {

// A press on a part of the page that takes no focus (a label, the background) removes the
// keyboard focus from the field that holds it, so that the on-screen caret goes away. The press
// still reaches what lies beneath.
class TapFocusRelease : public QObject
{
    Q_OBJECT

public:
    // Watches the presses inside `scope`, for as long as it exists.
    explicit TapFocusRelease(QWidget *scope);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_scope;
};

} // namespace corvanta
