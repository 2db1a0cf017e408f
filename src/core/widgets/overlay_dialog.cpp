/*
 * Covers the root window with a frameless, translucent dialog and centres a panel in it. run opens
 * the dialog and suspends until a result or the dialog's destruction arrives through
 * DialogOutcome. The geometry is set on show and again when the root window moves or resizes,
 * which the event filter watches.
 */
#include "core/widgets/overlay_dialog.h"

#include <QCoroSignal>
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace corvanta {

namespace {

constexpr int kWindowMargin = 16;
const QColor kVeil(0, 0, 0, 138); // 54 % black

// A dialog is its own window but has a parent, so the climb goes on from dialog to owner until a
// window without a parent is reached.
QWidget *rootWindowOf(QWidget *context)
{
    QWidget *window = context->window();
    while (window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

// Carries a dialog's result to the coroutine that waits for it. It lives in that coroutine, so it
// outlives the dialog and can also report a dialog destroyed without a result.
class DialogOutcome : public QObject
{
    Q_OBJECT

public:
    // The first result wins: a dialog that has finished and is then destroyed would otherwise
    // report Rejected as well.
    void finish(int result)
    {
        if (_finished)
            return;
        _finished = true;
        Q_EMIT finished(result);
    }

Q_SIGNALS:
    void finished(int result);

private:
    bool _finished = false;
};

} // namespace

OverlayDialog::OverlayDialog(QWidget *context)
    : QDialog(rootWindowOf(context), Qt::Dialog | Qt::FramelessWindowHint)
    , _panel(new QFrame(this))
{
    // Without this the veil would be painted on an opaque background and hide the window below.
    setAttribute(Qt::WA_TranslucentBackground);
    _panel->setObjectName(QStringLiteral("overlayPanel"));
    parentWidget()->installEventFilter(this);
}

QCoro::Task<int> OverlayDialog::run(OverlayDialog *dialog)
{
    DialogOutcome outcome;
    // Becomes null if the dialog is destroyed during the wait, so deleteLater is not called on a
    // dead object.
    QPointer<OverlayDialog> guard(dialog);
    connect(dialog, &QDialog::finished, &outcome, &DialogOutcome::finish);
    connect(dialog, &QObject::destroyed, &outcome, [&outcome] { outcome.finish(Rejected); });
    dialog->open();
    const std::optional<std::tuple<int>> result =
        co_await qCoro(&outcome, &DialogOutcome::finished);
    if (guard)
        guard->deleteLater();
    co_return result ? std::get<0>(*result) : int(Rejected);
}

void OverlayDialog::reject()
{
    // Escape and clicks on the veil both pass through here, so this one test holds for both.
    if (dismissible())
        QDialog::reject();
}

void OverlayDialog::mousePressEvent(QMouseEvent *event)
{
    if (!_panel->geometry().contains(event->position().toPoint()))
        reject();
    QDialog::mousePressEvent(event);
}

void OverlayDialog::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), kVeil);
}

void OverlayDialog::resizeEvent(QResizeEvent *event)
{
    placePanel();
    QDialog::resizeEvent(event);
}

void OverlayDialog::showEvent(QShowEvent *event)
{
    coverRootWindow();
    QDialog::showEvent(event);
}

bool OverlayDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        coverRootWindow();
    return QDialog::eventFilter(watched, event);
}

void OverlayDialog::coverRootWindow()
{
    const QWidget *window = parentWidget();
    setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    // setGeometry sends no resize event when the size is unchanged, so the panel is placed here
    // too.
    placePanel();
}

void OverlayDialog::placePanel()
{
    // In a window 360 wide with a maximum of 400, the panel gets 360 - 32 = 328, leaving 16 on
    // each side.
    const int width = std::min(maximumPanelWidth(), this->width() - 2 * kWindowMargin);
    const int height =
        _panel->hasHeightForWidth() ? _panel->heightForWidth(width) : _panel->sizeHint().height();
    _panel->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

} // namespace corvanta

#include "overlay_dialog.moc"
