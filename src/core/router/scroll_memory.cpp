#include "core/router/scroll_memory.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace corvanta {

namespace {

constexpr std::chrono::seconds kRestoreWindow{3};
constexpr std::chrono::milliseconds kFrame{16};

bool scrollsVertically(const QAbstractScrollArea *area)
{
    return area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

// Depth first; the widgets of popups (windows of their own) are not part of the page.
QAbstractScrollArea *firstVerticalScrollArea(QWidget *widget)
{
    for (QObject *child : widget->children()) {
        auto *childWidget = qobject_cast<QWidget *>(child);
        if (!childWidget || childWidget->isWindow())
            continue;
        auto *area = qobject_cast<QAbstractScrollArea *>(childWidget);
        if (area && scrollsVertically(area))
            return area;
        if (QAbstractScrollArea *found = firstVerticalScrollArea(childWidget))
            return found;
    }
    return nullptr;
}

void watchTree(QWidget *widget, QObject *filter)
{
    widget->installEventFilter(filter);
    for (QObject *child : widget->children()) {
        auto *childWidget = qobject_cast<QWidget *>(child);
        if (childWidget && !childWidget->isWindow())
            watchTree(childWidget, filter);
    }
}

} // namespace

ScrollMemory::ScrollMemory(const QString &routeKey, bool restore,
                           std::shared_ptr<ScrollOffsets> offsets, QWidget *content,
                           QWidget *parent)
    : QWidget(parent)
    , _routeKey(routeKey)
    , _offsets(std::move(offsets))
    , _content(content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);

    _retry.setSingleShot(true);
    _retry.setInterval(kFrame);
    connect(&_retry, &QTimer::timeout, this, &ScrollMemory::attemptRestore);

    const std::optional<int> remembered = _offsets->offsetFor(_routeKey);
    if (restore && remembered && *remembered > 0) {
        _pending = remembered;
        _deadline = QDeadlineTimer(kRestoreWindow);
        QMetaObject::invokeMethod(this, &ScrollMemory::attemptRestore, Qt::QueuedConnection);
    }
    scheduleScan();
}

// The page's widgets outlive this part of the object: nothing of theirs may reach it any more.
ScrollMemory::~ScrollMemory()
{
    if (_primary) {
        _primary->disconnect(this);
        _primary->verticalScrollBar()->disconnect(this);
    }
}

bool ScrollMemory::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded && !_primary)
        scheduleScan();
    return QWidget::eventFilter(watched, event);
}

void ScrollMemory::scheduleScan()
{
    if (_scanQueued)
        return;
    _scanQueued = true;
    QMetaObject::invokeMethod(this, &ScrollMemory::scan, Qt::QueuedConnection);
}

// Pages often put their list in place only after loading, so the page's widgets are watched for
// new children until a scrollable turns up (and again once it is gone).
void ScrollMemory::scan()
{
    _scanQueued = false;
    if (_primary)
        return;
    watchTree(_content, this);
    if (QAbstractScrollArea *area = firstVerticalScrollArea(this))
        attach(area);
}

void ScrollMemory::attach(QAbstractScrollArea *area)
{
    _primary = area;
    QScrollBar *bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this,
            [this](int value) { _offsets->save(_routeKey, value); });
    // Any scrolling by the user wins over an offset still waiting to be put back.
    connect(bar, &QScrollBar::actionTriggered, this, [this] { _pending.reset(); });
    connect(area, &QObject::destroyed, this, &ScrollMemory::scheduleScan);
}

void ScrollMemory::attemptRestore()
{
    if (!_pending)
        return;
    if (_deadline.hasExpired()) {
        _pending.reset();
        return;
    }
    if (!_primary)
        scan();
    if (_primary && _primary->isVisible()) {
        QScrollBar *bar = _primary->verticalScrollBar();
        const int offset = *_pending;
        const int target = std::clamp(offset, bar->minimum(), bar->maximum());
        if (bar->value() != target)
            bar->setValue(target);
        if (offset <= bar->maximum()) {
            _pending.reset();
            return;
        }
    }
    _retry.start();
}

} // namespace corvanta
