/*
 * Puts a spinner above a scroll area and turns wheel travel past its top into a reload. Wheel
 * events of the viewport reach `eventFilter`, which hands the vertical step to `pull`; that sums
 * the steps in `_pulled` and at `kTrigger` starts `refresh`. The spinner shows until
 * `refreshFromServer` is done, and `_refreshing` keeps a second reload from starting meanwhile.
 * The free functions at the end either decide on the wrapper once, by a given width, or always
 * wrap and let each pull test the width.
 */
#include "core/widgets/app_refresh_indicator.h"

#include "core/observability/error_reporter.h"
#include "core/theme/app_colors.h"
#include "core/widgets/progress_ring.h"
#include "core/widgets/window_size.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace corvanta {

namespace {
// A pause longer than this starts a new pull.
constexpr qint64 kPullPauseMs = 600;
} // namespace

AppRefreshIndicator::AppRefreshIndicator(ApiCacheManager &cache, ReloadOperation onRefresh,
                                         QAbstractScrollArea *child, QWidget *parent)
    : QWidget(parent)
    , _cache(cache)
    , _onRefresh(std::move(onRefresh))
    , _child(child)
    , _spinner(new ProgressRing(28, 3, QColor(AppColors::primary)))
{
    setObjectName(QStringLiteral("refreshIndicator"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_spinner, 0, Qt::AlignHCenter);
    // The layout makes the scroll area a child of this widget, so the two are destroyed together.
    // Its stretch gives it the height that the spinner leaves.
    column->addWidget(_child, 1);
    _spinner->hide();
    // Wheel events of a scroll area arrive at its viewport, so the filter sits there and not on
    // the area itself.
    _child->viewport()->installEventFilter(this);
}

bool AppRefreshIndicator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _child->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Touchpads may report pixels, while a plain wheel reports only an angle, commonly 120 a
        // notch, so two notches make up the 240 of `kTrigger`. Both are positive for scrolling up.
        const int upwards =
            wheel->pixelDelta().y() ? wheel->pixelDelta().y() : wheel->angleDelta().y();
        pull(upwards);
    }
    // The step is only observed: the base filter lets it through, so the list still scrolls.
    return QWidget::eventFilter(watched, event);
}

void AppRefreshIndicator::pull(int distance)
{
    if (_onlyWhenNarrow && window()->width() >= Breakpoints::large)
        return;
    const QScrollBar *bar = _child->verticalScrollBar();
    const bool atTop = bar->value() == bar->minimum();
    // Only an unbroken pull at the top adds up. Two steps of 120 that are 300 ms apart reach 240
    // and reload; 700 ms apart, the second starts again at 120. The timer is not valid before the
    // first step, which therefore starts from zero too.
    if (!atTop || distance <= 0 || !_sincePull.isValid() || _sincePull.elapsed() > kPullPauseMs)
        _pulled = 0;
    // Restarted on steps that do not count as well, so the pause is measured from the last step
    // that got this far.
    _sincePull.start();
    if (!atTop || distance <= 0)
        return;
    _pulled += distance;
    if (_pulled >= kTrigger && !_refreshing) {
        _pulled = 0;
        refresh();
    }
}

QCoro::Task<void> AppRefreshIndicator::refresh()
{
    QPointer self(this);
    _refreshing = true;
    _spinner->show();
    try {
        co_await refreshFromServer(_cache, _onRefresh);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("AppRefreshIndicator"));
    }
    // The widget may have been destroyed during the wait, and its spinner with it.
    if (!self)
        co_return;
    _refreshing = false;
    _spinner->hide();
}

QWidget *refreshableWhenNarrow(int windowWidth, ApiCacheManager &cache, ReloadOperation onRefresh,
                               QAbstractScrollArea *scroll)
{
    if (windowWidth >= Breakpoints::large)
        return scroll;
    // Created without a parent: the caller has to place it, and the scroll area goes with it.
    return new AppRefreshIndicator(cache, std::move(onRefresh), scroll);
}

AppRefreshIndicator *pullToRefreshWhenNarrow(ApiCacheManager &cache, ReloadOperation onRefresh,
                                             QAbstractScrollArea *scroll)
{
    auto *indicator = new AppRefreshIndicator(cache, std::move(onRefresh), scroll);
    indicator->setOnlyWhenNarrow(true);
    return indicator;
}

} // namespace corvanta
