/*
 * Lets widgets add tests to a registry that sits on some widget above them. placeOn stores the
 * registry as a dynamic property, and scopeOf finds it by walking up the parents. A PageScopeLink
 * registers its test under its own address, looks again when its widget is reparented or shown,
 * and unregisters when destroyed.
 */
#include "core/widgets/page_scope.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace corvanta {

PageScopeRegistry::PageScopeRegistry(const char *scopeName, QObject *parent)
    : QObject(parent)
    , _scopeName(scopeName)
{}

// An owner has one entry: registering again swaps the test and keeps its place in the order.
void PageScopeRegistry::registerOwner(const void *owner, Test test)
{
    for (auto &entry : _entries) {
        if (entry.first == owner) {
            entry.second = std::move(test);
            return;
        }
    }
    _entries.append({owner, std::move(test)});
}

void PageScopeRegistry::unregisterOwner(const void *owner)
{
    _entries.removeIf([owner](const auto &entry) { return entry.first == owner; });
}

QList<PageScopeRegistry::Test> PageScopeRegistry::tests() const
{
    // A copy, so a test that adds or removes owners while it runs does not disturb the caller's
    // loop.
    QList<Test> tests;
    tests.reserve(_entries.size());
    for (const auto &entry : _entries)
        tests.append(entry.second);
    return tests;
}

void PageScopeRegistry::placeOn(QWidget *root)
{
    // Stored as QObject pointer because scopeOf reads that type back. The property does not own
    // the registry.
    root->setProperty(_scopeName, QVariant::fromValue(static_cast<QObject *>(this)));
}

PageScopeRegistry *scopeOf(const QWidget *context, const char *scopeName)
{
    for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
        const QVariant value = widget->property(scopeName);
        // The nearest widget with the property ends the search, even if its value is not a
        // registry and the result is null.
        if (value.isValid())
            return qobject_cast<PageScopeRegistry *>(value.value<QObject *>());
    }
    return nullptr;
}

PageScopeLink::PageScopeLink(QWidget *widget, const char *scopeName, PageScopeRegistry::Test test)
    : QObject(widget)
    , _widget(widget)
    , _scopeName(scopeName)
    , _test(std::make_shared<PageScopeRegistry::Test>(std::move(test)))
{
    widget->installEventFilter(this);
    resolve();
}

PageScopeLink::~PageScopeLink()
{
    if (_registry)
        _registry->unregisterOwner(this);
}

// The registered function reads the shared test at each call, so a new test works without
// registering again.
void PageScopeLink::setTest(PageScopeRegistry::Test test)
{
    *_test = std::move(test);
}

bool PageScopeLink::eventFilter(QObject *watched, QEvent *event)
{
    // A page is often built first and placed in its frame afterwards.
    if (watched == _widget &&
        (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
        resolve();
    return QObject::eventFilter(watched, event);
}

void PageScopeLink::resolve()
{
    PageScopeRegistry *found = scopeOf(_widget, _scopeName);
    if (found == _registry)
        return;
    // Leaves the old registry before joining the new one, so a moved page does not count in both.
    if (_registry)
        _registry->unregisterOwner(this);
    _registry = found;
    if (found) {
        // A copy of the function handed out by tests() can outlive this link; the weak pointer
        // then locks to null and the answer is false.
        std::weak_ptr<PageScopeRegistry::Test> test = _test;
        found->registerOwner(this, [test] {
            const auto current = test.lock();
            return current && *current && (*current)();
        });
    }
}

} // namespace corvanta
