/*
 * Turns the key presses shown by the key barrier into application actions, answering true for a
 * key it claims. handle() tests from the widest reach to the narrowest: with a modal open only
 * save, submit and print remain, and in a text field only the shortcuts tested before the focus
 * check. Keys without a chord modifier end in handleUnmodified(), which carries a pending "g" from
 * one press to the next. The registered closure holds `this`, so the destructor has to remove it.
 */
#include "core/keyboard/global_shortcuts.h"

#include "core/keyboard/focus_utils.h"
#include "core/keyboard/key_matcher.h"
#include "core/keyboard/modal_tracker.h"
#include "core/keyboard/page_actions.h"
#include "core/keyboard/shortcut_table.h"
#include "core/platform/clock.h"
#include "core/router/nav_items.h"

#include <QKeyEvent>
#include <QSet>

namespace corvanta {

namespace {

// Pairs the ids of the "nav" shortcut rows with their pages. A row whose id has no entry here
// leads nowhere.
const QList<std::pair<QString, QString>> &goTargets()
{
    static const QList<std::pair<QString, QString>> targets{
        {QStringLiteral("navHome"), QStringLiteral("/home")},
        {QStringLiteral("navPos"), QStringLiteral("/pos")},
        {QStringLiteral("navSales"), QStringLiteral("/sales?date=today")},
        {QStringLiteral("navCustomers"), QStringLiteral("/customers")},
        {QStringLiteral("navProducts"), QStringLiteral("/products")},
        {QStringLiteral("navInventory"), QStringLiteral("/inventory")},
        {QStringLiteral("navPurchases"), QStringLiteral("/purchases")},
        {QStringLiteral("navExpenses"), QStringLiteral("/expenses")},
        {QStringLiteral("navReports"), QStringLiteral("/reports")},
        {QStringLiteral("navActivity"), QStringLiteral("/activity")},
        {QStringLiteral("navSettings"), QStringLiteral("/settings")},
    };
    return targets;
}

QString withoutQuery(const QString &path)
{
    const qsizetype query = path.indexOf(u'?');
    return query < 0 ? path : path.left(query);
}

} // namespace

GlobalShortcuts::GlobalShortcuts(const Clock &clock, Hooks hooks, QObject *parent)
    : QObject(parent)
    , _clock(clock)
    , _hooks(std::move(hooks))
{
    _handler = KeyClaimBarrier::instance().addHandler(
        [this](const QKeyEvent &event) { return handle(event); });
}

GlobalShortcuts::~GlobalShortcuts()
{
    KeyClaimBarrier::instance().removeHandler(_handler);
}

std::optional<QString> GlobalShortcuts::goPathFor(const QString &key, const QStringList &roles)
{
    QSet<QString> allowed;
    // Both sides are compared without their query, so a visible "/sales" allows
    // "/sales?date=today", and the returned path keeps its query.
    for (const NavItem &item : visibleNavItems(roles))
        allowed.insert(withoutQuery(item.matchPath()));
    for (const ShortcutSpec &row : shortcutsIn(QStringLiteral("nav"))) {
        // Only the last step counts here: a row with the keys "g x" answers to "x". The leading
        // "g" was consumed by handleUnmodified().
        if (row.keys.split(u' ').last() != key)
            continue;
        for (const auto &[id, path] : goTargets()) {
            if (id == row.id && allowed.contains(withoutQuery(path)))
                return path;
        }
    }
    return std::nullopt;
}

bool GlobalShortcuts::handle(const QKeyEvent &event)
{
    // Holding a key down does not repeat a global action.
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    if (_hooks.active && !_hooks.active())
        return false;
    const bool modal = isModalOpen();
    if (!modal && matchesShortcut(event, "palette")) {
        _hooks.openPalette();
        return true;
    }
    if (!modal && matchesKeys(event, u"mod+/")) {
        openHelp();
        return true;
    }
    // For page actions the answer of run() becomes the claim, so a false one leaves the key to
    // travel on to the focused widget.
    if (matchesShortcut(event, "save"))
        return PageActions::run(PageActionKind::save);
    if (matchesShortcut(event, "submit"))
        return PageActions::run(PageActionKind::submit);
    if (matchesShortcut(event, "print"))
        return PageActions::run(PageActionKind::print);
    if (modal)
        return false;
    if (matchesShortcut(event, "new"))
        return PageActions::run(PageActionKind::newItem);
    if (matchesShortcut(event, "back")) {
        // The shell's own back runs only when run() answers false; the key is claimed in both
        // cases.
        if (!PageActions::run(PageActionKind::back))
            _hooks.back();
        return true;
    }
    if (matchesShortcut(event, "refresh"))
        return PageActions::run(PageActionKind::refresh);
    if (isTextInputFocused()) {
        // Drops a "g" pressed before the focus moved into the field, so a letter pressed after
        // leaving it is not taken for a page.
        _pendingGo.reset();
        return false;
    }
    if (isChordModifierHeld(event))
        return false;
    return handleUnmodified(event);
}

bool GlobalShortcuts::handleUnmodified(const QKeyEvent &event)
{
    const QString name = keyOf(event);
    // Reading and clearing in one step lets a "g" serve one following key at most, whether or not
    // that key leads to a page.
    if (const std::optional<Instant> pressed = std::exchange(_pendingGo, std::nullopt)) {
        // The limit is exclusive: a key 1499 ms after "g" is looked up as a page, one at 1500 ms
        // is handled as a fresh key. Within the window a key without a page ends here, so "g" then
        // "?" does not open the help unless it is pressed again.
        if (_clock.now() - *pressed < kGoWindow) {
            const std::optional<QString> path = goPathFor(name, _hooks.roles());
            if (!path)
                return false;
            _hooks.go(*path);
            return true;
        }
    }
    // keyOf() gives "g" with or without Shift, so Shift has to be ruled out separately.
    if (name == u"g" && !(event.modifiers() & Qt::ShiftModifier)) {
        _pendingGo = _clock.now();
        return true;
    }
    if (name == u"?") {
        openHelp();
        return true;
    }
    if (name == u"/")
        return PageActions::run(PageActionKind::search);
    if (matchesShortcut(event, "periodPrev"))
        return PageActions::run(PageActionKind::periodPrev);
    if (matchesShortcut(event, "periodNext"))
        return PageActions::run(PageActionKind::periodNext);
    if (name == u"arrowdown")
        return PageActions::run(PageActionKind::rowDown);
    if (name == u"arrowup")
        return PageActions::run(PageActionKind::rowUp);
    if (name == u"enter")
        return PageActions::run(PageActionKind::rowOpen);
    return false;
}

void GlobalShortcuts::openHelp()
{
    // The flag is true at exactly "/pos"; a location below it gets false.
    _hooks.openHelp(_hooks.location() == u"/pos");
}

} // namespace corvanta
