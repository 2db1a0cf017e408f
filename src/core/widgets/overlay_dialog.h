#pragma once

#include <QDialog>

#include <QCoroTask>

class QFrame;

namespace corvanta {

// A modal dialog on the application's root window: it covers the whole window with a dimming
// veil and holds its content in a white panel in the middle. A click on the veil, Escape or the
// back action closes it as rejected while dismissible() allows. Open it with run(), never with
// exec().
class OverlayDialog : public QDialog
{
    Q_OBJECT

public:
    // Placed over the main window that holds `context` (the window of a dialog's owner when
    // `context` sits in a dialog).
    explicit OverlayDialog(QWidget *context);

    QFrame *panel() const { return _panel; }

    // Shows the dialog and waits for its result (Rejected when the dialog goes away without
    // one); the dialog is deleted afterwards.
    static QCoro::Task<int> run(OverlayDialog *dialog);

    void reject() override;

protected:
    virtual bool dismissible() const { return true; }
    // The widest the panel may be; narrower windows leave a margin on each side.
    virtual int maximumPanelWidth() const = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void coverRootWindow();
    void placePanel();

    QFrame *_panel;
};

} // namespace corvanta
