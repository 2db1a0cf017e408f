#include "host/host_window.h"

#include "host/window_metrics.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

#ifdef _WIN32
#include "host/win/host_window_hooks.h"
#endif

namespace corvanta {

HostWindow::HostWindow()
{
    setObjectName(QStringLiteral("hostWindow"));
    setWindowTitle(QStringLiteral("Corvanta"));
    const host::WindowRect &geometry = host::kWindowGeometry;
    // The position is the frame's, as a window's origin is on Windows.
    move(geometry.x, geometry.y);
    resize(geometry.width, geometry.height);
#ifdef _WIN32
    // Windows counts the frame into the size and the minimum, and scales them by the monitor's
    // DPI with its own rounding: the native window is placed and limited there.
    create();
    win::prepareHostWindow(reinterpret_cast<HWND>(winId()));
#else
    setMinimumSize(host::kMinimumWindowSide, host::kMinimumWindowSide);
#endif
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void HostWindow::setContent(QWidget *root)
{
    layout()->addWidget(root);
    root->setFocus();
}

void HostWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The program ends with its window, whatever other windows the application left open.
    if (event->isAccepted())
        QCoreApplication::quit();
}

#ifdef _WIN32
bool HostWindow::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    Q_UNUSED(eventType);
    LRESULT answer = 0;
    if (!win::handleHostWindowMessage(*static_cast<const MSG *>(message), answer))
        return false;
    *result = answer;
    return true;
}
#endif

} // namespace corvanta
