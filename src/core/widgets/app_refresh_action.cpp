/*
 * Runs one reload at a time from a tool button that shows in windows at least `Breakpoints::large`
 * wide. A click goes to `press`, which marks the button busy and starts the coroutine `reload`;
 * that awaits `refreshFromServer` and then clears the busy state. The enabled state and the icon
 * both follow `_busy` and change together in `setBusy`. The window watcher passes each width it
 * reports to `follow`, which shows or hides the button.
 */
#include "core/widgets/app_refresh_action.h"

#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/window_size.h"

#include <QPointer>

namespace corvanta {

AppRefreshAction::AppRefreshAction(const Translator &translator, ApiCacheManager &cache,
                                   ReloadOperation onRefresh, Options options, QWidget *parent)
    : QToolButton(parent)
    , _cache(cache)
    , _onRefresh(std::move(onRefresh))
    , _options(options)
    , _window(new WindowSize(this, [this](QSize size) { follow(size.width()); }))
{
    setObjectName(QStringLiteral("refreshAction"));
    const QString label = translator.tr(QStringLiteral("common.refresh"));
    setToolTip(label);
    setAccessibleName(label);
    setIconSize(QSize(20, 20));
    // `HexArgb` keeps the alpha of a translucent fill; the plain `name()` used for the outline
    // leaves it out.
    const QString fill = _options.background ? _options.background->name(QColor::HexArgb)
                                             : QStringLiteral("transparent");
    // The fill and corners are the caller's choice, so they belong to this button alone.
    setStyleSheet(QStringLiteral("QToolButton#refreshAction { background: %1; border: 1px solid "
                                 "%2; border-radius: %3px; }")
                      .arg(fill, QColor(AppColors::outline).name())
                      .arg(_options.radius));
    connect(this, &QToolButton::clicked, this, &AppRefreshAction::press);
    setBusy(false);
    // Sets the first visibility from the current width instead of waiting for the window to
    // change.
    follow(_window->width());
}

QSize AppRefreshAction::sizeHint() const
{
    return {_options.size, _options.size};
}

void AppRefreshAction::follow(int windowWidth)
{
    // Hidden takes no room in a layout; shown again once the window is large.
    setVisible(windowWidth >= Breakpoints::large);
}

void AppRefreshAction::setBusy(bool busy)
{
    _busy = busy;
    setEnabled(!busy);
    setIcon(busy ? busyIcon(QColor(AppColors::primary), 18)
                 : glyphIcon(AppIcons::refresh, QColor(AppColors::text), 20));
}

void AppRefreshAction::press()
{
    // This slot is public and can be called without a click, so the disabled state alone does not
    // guard it. `isHidden` tells of an explicit hide, so a button whose parent is not on screen
    // yet can still be pressed.
    if (_busy || isHidden())
        return;
    // Set before the reload starts, so a second press during the wait is refused. The returned
    // task is dropped; a QCoro coroutine runs on without it.
    setBusy(true);
    reload();
}

QCoro::Task<void> AppRefreshAction::reload()
{
    // The button can be destroyed while the reload is awaited. The guarded pointer is then null,
    // so members are touched after the wait only once it has been tested.
    QPointer self(this);
    try {
        co_await refreshFromServer(_cache, _onRefresh);
    } catch (...) {
        // Reloads report their own failures; one that escapes is still not lost.
        ErrorReporter::report(std::current_exception(), QStringLiteral("AppRefreshAction"));
    }
    if (self)
        setBusy(false);
}

RefreshIconButton::RefreshIconButton(const Translator &translator, ApiCacheManager &cache,
                                     ReloadOperation onRefresh, int size, int radius,
                                     QWidget *parent)
    : AppRefreshAction(translator, cache, std::move(onRefresh),
                       Options{size, radius, QColor(Qt::white)}, parent)
{}

} // namespace corvanta
