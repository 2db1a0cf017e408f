#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <QCoroTask>

class QFrame;
class QVBoxLayout;

namespace corvanta {

// Carries a sheet's answer to the coroutine that waits for it. It belongs to the waiting
// coroutine, so the answer still arrives when the sheet is deleted as it answers.
class SheetAnswer : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void given(const QVariant &value);
};

// The one modal surface of the application: a panel laid over the whole window under a dimming
// veil, a centred dialog on windows at least `dialogFrom` wide (0: always), otherwise a bottom
// sheet with a grab handle. While it is dismissible, a tap on the veil or Escape closes it without
// a value. The keyboard focus stays inside the panel while it is open.
class ModalSheet : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        int dialogFrom = 1024;
        int dialogMaxWidth = 420;
        // The share of the window height that a sheet may take at most.
        double sheetMaxHeight = 0.9;
        // A full-height panel at that edge of the window, `dialogMaxWidth` wide on windows at
        // least `dialogFrom` wide and as wide as the window otherwise.
        enum class Edge { none, start, end };
        Edge edge = Edge::none;
        // The share of the window height that a dialog may take at most.
        double dialogMaxHeight = 1.0;
    };

    // Opens over the window that holds `context`; the sheet deletes itself once closed.
    ModalSheet(QWidget *context, Options options);
    ~ModalSheet() override;

    // The panel's content, below the grab handle.
    void setBody(QWidget *body);
    // Work in progress that must not be walked away from turns this off.
    void setDismissible(bool dismissible) { _dismissible = dismissible; }
    bool isDialog() const { return _dialog; }
    QFrame *panel() const { return _panel; }

    void open();
    // A value that is not valid means "closed without a value".
    void closeWith(const QVariant &value);

    // The value the sheet closes with; none when it is deleted without being closed.
    QCoro::Task<QVariant> result();

Q_SIGNALS:
    void closed(const QVariant &value);
    // A tap on the veil or Escape while the sheet is not dismissible: its content may ask why.
    void dismissRefused();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void place();

    Options _options;
    QPointer<QWidget> _window;
    QFrame *_panel;
    QWidget *_handleArea;
    QVBoxLayout *_column;
    QWidget *_body = nullptr;
    bool _dialog = false;
    bool _dismissible = true;
    bool _closed = false;
};

} // namespace corvanta
