/*
 * Keeps a page over the whole window while the open flag is set, from a widget that itself has no
 * size. setInputs stores the values, passes them to the default scanner if that is showing, and
 * queues sync when the flag flips. A page from the builder gets no further inputs from here.
 */
#include "core/widgets/scanner/scanner_portal.h"

#include "core/widgets/scanner/barcode_scanner_overlay.h"

#include <QEvent>

namespace corvanta {

ScannerPortal::ScannerPortal(AppContext &app, QWidget *parent)
    : QWidget(parent)
    , _app(app)
{
    setObjectName(QStringLiteral("scannerPortal"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(0, 0);
}

ScannerPortal::~ScannerPortal()
{
    // The page is a child of the window, not of the portal, so it would otherwise outlive it.
    delete _page;
}

void ScannerPortal::setInputs(Inputs inputs)
{
    const bool openChanged = inputs.open != _inputs.open;
    _inputs = std::move(inputs);
    passInputs();
    if (openChanged)
        QMetaObject::invokeMethod(this, &ScannerPortal::sync, Qt::QueuedConnection);
}

// Reads the flag when it runs, not when it was queued. Two flips in one turn queue two calls, and
// the second finds nothing left to do.
void ScannerPortal::sync()
{
    if (_inputs.open && !_page)
        showPage();
    else if (!_inputs.open && _page)
        delete _page;
}

void ScannerPortal::showPage()
{
    _window = window();
    _page = _inputs.builder ? _inputs.builder() : nullptr;
    if (!_page) {
        _defaultPage = new BarcodeScannerOverlay(_app, {.onDetect = _inputs.onDetect,
                                                        .onClose = _inputs.onClose,
                                                        .paused = _inputs.paused,
                                                        .fullScreen = true,
                                                        .bare = false,
                                                        .aimInsets = {}});
        _page = _defaultPage;
        passInputs();
    }
    _page->setParent(_window);
    _window->installEventFilter(this);
    placePage();
    // A change of parent hides a widget, so the page has to be shown afterwards.
    _page->show();
    _page->raise();
}

void ScannerPortal::placePage()
{
    if (_page && _window)
        _page->setGeometry(_window->rect());
}

void ScannerPortal::passInputs()
{
    if (!_defaultPage)
        return;
    _defaultPage->setInputs({.onDetect = _inputs.onDetect,
                             .onClose = _inputs.onClose,
                             .paused = _inputs.paused,
                             .fullScreen = true,
                             .bare = false,
                             .aimInsets = {}});
}

// Only watches: the event still goes on to the window.
bool ScannerPortal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _window && event->type() == QEvent::Resize)
        placePage();
    return QWidget::eventFilter(watched, event);
}

} // namespace corvanta
