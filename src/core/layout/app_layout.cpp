/*
 * Draws the shell around the pages and decides how a page may be left. chromeFor() turns the width
 * and the chosen layouts into a Chrome value; loadPosLayout() and resizeEvent() call buildChrome()
 * when the choice or that value changes. showLocation() stores the current place, which the bars,
 * the shortcuts and the way back read. The router's leave guard and the closing of the window both
 * go through mayLeavePage(), which asks about unsaved changes, while handleBack() puts that
 * question itself.
 */
#include "core/layout/app_layout.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/global_shortcuts.h"
#include "core/keyboard/modal_tracker.h"
#include "core/keyboard/shortcut_help_sheet.h"
#include "core/layout/back_interceptor.h"
#include "core/layout/command_palette.h"
#include "core/layout/logout_flow.h"
#include "core/layout/notice_bars.h"
#include "core/layout/side_navigation.h"
#include "core/layout/store_switcher.h"
#include "core/network/api_client.h"
#include "core/observability/error_reporter.h"
#include "core/platform/app_lifecycle.h"
#include "core/providers/auth_provider.h"
#include "core/router/back_targets.h"
#include "core/router/route_access.h"
#include "core/router/router.h"
#include "core/services/pos_layout_prefs.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/dirty_form_guard.h"
#include "core/widgets/exit_confirm_dialog.h"
#include "core/widgets/language_picker.h"
#include "core/widgets/modal_sheet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kShellWideFrom = 1024;
constexpr int kShellPhoneBelow = 768;

// Closes the newest open dialog, sheet or menu; false when none is open.
bool closeTopModal(QWidget *window)
{
    // A menu can stand over a dialog, and a dialog over a sheet, so they are tried in that order,
    // and one call closes one of them.
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        return true;
    }
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        dialog->reject();
        return true;
    }
    const QList<ModalSheet *> sheets = window->findChildren<ModalSheet *>();
    for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
        if ((*it)->isVisible()) {
            (*it)->closeWith({});
            return true;
        }
    }
    return false;
}

} // namespace

// There are three bands: phone below 768, wide from 1024, and neither in between. With navStyle
// "slim", 800 gives a bottom bar and no drawer, and 1200 a drawer and no bottom bar. With "rail",
// 1200 gives a collapsed side bar and the full top bar.
AppLayout::Chrome AppLayout::chromeFor(int width, const QString &tillLayout,
                                       const QString &mobileLayout)
{
    const bool wide = width >= kShellWideFrom;
    const bool phone = width < kShellPhoneBelow;
    const PosLayoutSpec &till = posLayoutSpec(tillLayout);
    const MobileLayoutSpec &mobile = mobileLayoutSpec(mobileLayout);
    Chrome chrome;
    chrome.navStyle = till.navStyle;
    chrome.mobileLayout = mobile.id;
    // On a phone the mobile layout alone decides. Above that, a width short of wide always gets
    // the bottom bar, since the side bar needs a wide window.
    chrome.bottomNav = phone ? mobile.bottomNav : (till.navStyle == u"bottom" || !wide);
    chrome.drawer = (till.navStyle == u"slim" && wide) || (phone && mobile.drawer);
    chrome.drawerSwitcher = phone && mobile.drawer;
    chrome.sidebar = wide && (till.navStyle == u"sidebar" || till.navStyle == u"rail");
    chrome.sidebarCollapsed = till.navStyle == u"rail";
    chrome.topbar = till.navStyle == u"slim"     ? TopbarVariant::slim
                    : till.navStyle == u"bottom" ? TopbarVariant::compact
                                                 : TopbarVariant::full;
    return chrome;
}

AppLayout::AppLayout(Router &router, AppContext &app, QWidget *parent)
    : ShellFrame(parent)
    , _router(router)
    , _app(app)
    , _nav{*app.auth, *app.translator, [&router](const QString &location) { router.go(location); },
           [this] { runLogoutFlow(this, &_app, &_router); }}
    , _dirtyForms(new DirtyFormRegistry(this))
    , _backInterceptors(new BackInterceptorRegistry(this))
    , _row(new QHBoxLayout(this))
    , _column(new QVBoxLayout)
    , _header(new QWidget)
{
    setObjectName(QStringLiteral("appLayout"));
    // The shell is made for the page being opened, and fills the window: its navigation is drawn
    // for both at once rather than first for a phone.
    _location = router.currentLocation().path;
    if (app.rootWindow)
        resize(app.rootWindow->size());
    setProperty("surface", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    _dirtyForms->placeOn(pageArea());
    _backInterceptors->placeOn(pageArea());

    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _row->addLayout(_column, 1);
    _header->setObjectName(QStringLiteral("shellHeader"));
    auto *header = new QVBoxLayout(_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    header->addWidget(new OfflineBar(app.connectivity, *app.translator));
    header->addWidget(new MaintenanceBar(*app.maintenance, *app.translator));
    _column->addWidget(_header);
    _column->addWidget(pageArea(), 1);

    // The hooks read the location and roles when they are called, not as they were at
    // construction.
    _shortcuts = std::make_unique<GlobalShortcuts>(
        *app.clock, GlobalShortcuts::Hooks{
                        [this] { return _location; },
                        [this] { return _nav.roles(); },
                        [this](const QString &location) { _router.go(location); },
                        [this] { requestBack(); },
                        [this] { openPalette(); },
                        [this](bool till) { openHelp(till); },
                        [this] { return isVisible(); },
                    });

    if (app.posLayoutPrefs)
        connect(app.posLayoutPrefs, &PosLayoutPrefs::changed, this, &AppLayout::loadPosLayout);
    // Builds the chrome at once, so the location and the size must have been set before.
    loadPosLayout();
    if (app.lifecycle) {
        connect(app.lifecycle, &AppLifecycle::resumed, this, [this] { _app.auth->refreshUser(); });
    }
    _router.setLeaveGuard(
        this, [this](std::function<void()> proceed) { return mayLeavePage(std::move(proceed)); });
    // Queued, so that the refreshes start from the event loop once construction is over; they are
    // dropped if the shell goes first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            _app.auth->refreshStores();
            _app.auth->refreshUser();
        },
        Qt::QueuedConnection);
}

AppLayout::~AppLayout()
{
    // The guard calls into this object, so it must not stay with a router that outlives the shell.
    _router.clearLeaveGuard(this);
}

void AppLayout::showEvent(QShowEvent *event)
{
    ShellFrame::showEvent(event);
    // Closing the window is one more way off the page; a filter installed twice runs once.
    window()->installEventFilter(this);
}

bool AppLayout::eventFilter(QObject *watched, QEvent *event)
{
    // Only a close of the shell's own window that is not yet agreed to is held up. With unsaved
    // changes it is refused, and if the user discards them the window is closed again with
    // _closeAgreed set, which skips the question.
    if (event->type() != QEvent::Close || watched != window() || _closeAgreed)
        return ShellFrame::eventFilter(watched, event);
    QPointer<AppLayout> self(this);
    const bool closeNow = mayLeavePage([self] {
        if (!self)
            return;
        // Closed anew once the close that asked has ended: a window closes once at a time.
        QMetaObject::invokeMethod(
            self,
            [self] {
                // Agreed for this close only: a window that comes back asks again.
                self->_closeAgreed = true;
                // Closing may destroy the shell, so `self` is tested before the flag is reset.
                self->window()->close();
                if (self)
                    self->_closeAgreed = false;
            },
            Qt::QueuedConnection);
    });
    if (closeNow)
        return ShellFrame::eventFilter(watched, event);
    // Ignoring the event keeps the window open; returning true keeps the event from the window's
    // own handler, which could accept it.
    event->ignore();
    return true;
}

// True means go now, and `proceed` is not called. False means stay for the moment; `proceed` runs
// later, and only if the user discards the changes.
bool AppLayout::mayLeavePage(std::function<void()> proceed)
{
    if (!_dirtyForms->hasDirtyForm())
        return true;
    // One question at a time: a second way out while it is open is dropped.
    if (!_askingToLeave)
        askBeforeLeaving(std::move(proceed));
    return false;
}

QCoro::Task<> AppLayout::askBeforeLeaving(std::function<void()> proceed)
{
    QPointer<AppLayout> self(this);
    _askingToLeave = true;
    bool discard = false;
    try {
        discard = co_await showDiscardChangesDialog(this);
    } catch (...) {
        // After an error `discard` is still false, so the user stays on the page. The flag is
        // reset below all the same; left set, it would block every later question.
        ErrorReporter::report(std::current_exception(), QStringLiteral("shell: leave question"));
    }
    if (!self)
        co_return;
    _askingToLeave = false;
    if (discard)
        proceed();
}

void AppLayout::loadPosLayout()
{
    const QString till = _app.posLayoutPrefs ? _app.posLayoutPrefs->layout() : _tillLayout;
    const QString mobile =
        _app.posLayoutPrefs ? _app.posLayoutPrefs->mobileLayout() : _mobileLayout;
    // A change signal that brings the same layouts rebuilds nothing. The first call gets past this
    // even without preferences, because no chrome is built yet.
    if (_chromeBuilt && till == _tillLayout && mobile == _mobileLayout)
        return;
    _tillLayout = till;
    _mobileLayout = mobile;
    buildChrome();
}

void AppLayout::resizeEvent(QResizeEvent *event)
{
    ShellFrame::resizeEvent(event);
    // Resizing from 1100 to 1300 gives the same value and rebuilds nothing; with a side bar,
    // passing 1024 does.
    if (chromeFor(width(), _tillLayout, _mobileLayout) != _chrome)
        buildChrome();
}

void AppLayout::buildChrome()
{
    const Chrome chrome = chromeFor(width(), _tillLayout, _mobileLayout);
    // The collapsed state needs no comparison of its own, as it follows from navStyle. The top and
    // bottom bars are made anew on every call.
    const bool sidebarAfresh =
        !_chromeBuilt || chrome.sidebar != _chrome.sidebar || chrome.navStyle != _chrome.navStyle;
    _chrome = chrome;
    _chromeBuilt = true;

    if (sidebarAfresh) {
        delete _sidebar;
        if (chrome.sidebar) {
            _sidebar = new Sidebar(_nav, chrome.sidebarCollapsed, _location, this);
            _row->insertWidget(0, _sidebar);
        }
    }
    delete _topbar;
    Topbar::Parts parts{[this] { return storeSwitcher(nullptr); }, [this] { openDrawer(); },
                        [this] { return _location; },
                        [translator = _app.translator] { return new LanguagePicker(*translator); }};
    _topbar = new Topbar(_nav, parts, chrome.topbar, mobileLayoutSpec(chrome.mobileLayout));
    _topbar->setLocation(_location);
    // Position 0 puts the new top bar above the offline and maintenance bars, which stay through a
    // rebuild.
    static_cast<QVBoxLayout *>(_header->layout())->insertWidget(0, _topbar);

    delete _bottomNav;
    if (chrome.bottomNav) {
        _bottomNav = new BottomNav(_nav, [this] { showMoreMenu(this, _nav, _location); });
        _bottomNav->setLocation(_location);
        _column->addWidget(_bottomNav);
    }
}

StoreSwitcher *AppLayout::storeSwitcher(std::function<void()> onSwitched)
{
    // The drawer's switcher, which alone is told of a switch, sits on the dark header. Read before
    // the move: the order in which arguments are made is not fixed.
    const bool onDark = bool(onSwitched);
    return new StoreSwitcher({*_app.auth, *_app.appState, _app.api->cache(), *_app.translator},
                             onDark, std::move(onSwitched));
}

void AppLayout::showLocation(const RouteMatch &match)
{
    // The path serves the bars and the comparison with the landing page; the full location is kept
    // for backTargetFor().
    _location = match.location.path;
    _uri = match.fullLocation();
    if (_sidebar)
        _sidebar->setLocation(_location);
    if (_topbar)
        _topbar->setLocation(_location);
    if (_bottomNav)
        _bottomNav->setLocation(_location);
}

void AppLayout::openDrawer()
{
    std::function<StoreSwitcher *(std::function<void()>)> switcher;
    if (_chrome.drawerSwitcher)
        switcher = [this](std::function<void()> onSwitched) {
            return storeSwitcher(std::move(onSwitched));
        };
    NavDrawer::open(this, _nav, _location, switcher);
}

void AppLayout::openPalette()
{
    CommandPalette::open(this, _app, _router);
}

void AppLayout::openHelp(bool till)
{
    // Without a signed-in user there is no country to pass. The task is not awaited: it starts at
    // once and runs on until the sheet closes.
    const std::optional<UserInfo> &user = _app.auth->user();
    ShortcutHelpSheet::open(this, *_app.translator, user ? user->organizationCountry : std::nullopt,
                            till);
}

void AppLayout::requestBack()
{
    handleBack();
}

// Each call takes the first step that applies: close a modal, pop the router, let an interceptor
// handle it, go to the page's back target, go to the role's landing page, or offer to exit. The
// question about unsaved changes comes after the interceptors, so one that handles the step avoids
// it.
QCoro::Task<> AppLayout::handleBack()
{
    QPointer<AppLayout> self(this);
    if (closeTopModal(window()))
        co_return;
    if (_router.canPop()) {
        _router.pop();
        co_return;
    }
    if (_backInterceptors->handleBack())
        co_return;
    if (_dirtyForms->hasDirtyForm()) {
        const bool discard = co_await showDiscardChangesDialog(this);
        // The shell may have gone while the dialog was open, so `self` is tested before any member
        // is used.
        if (!self || !discard)
            co_return;
    }
    // Asked above already, when there was something to ask.
    if (const std::optional<QString> target = backTargetFor(_uri)) {
        _router.go(*target, Router::Leave::asked);
        co_return;
    }
    const QString landing = landingPathForRole(_nav.roles());
    // Only on the landing page itself does going back lead to the exit question.
    if (_location != landing) {
        _router.go(landing, Router::Leave::asked);
        co_return;
    }
    const bool exit = co_await showExitConfirmDialog(this, *_app.translator);
    if (self && exit)
        window()->close();
}

} // namespace corvanta
