#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace corvanta {

// What a frame hands to the pages inside it: owners (compared by identity) with a test each, in
// the order they first registered. A frame places it on a widget; the pages below find the one
// of their nearest ancestor.
class PageScopeRegistry : public QObject
{
    Q_OBJECT

public:
    using Test = std::function<bool()>;

    // An owner already present keeps its place and gets the new test.
    void registerOwner(const void *owner, Test test);
    void unregisterOwner(const void *owner);
    // Oldest first.
    QList<Test> tests() const;

    // Makes the registry the scope of everything inside `root`.
    void placeOn(QWidget *root);

protected:
    PageScopeRegistry(const char *scopeName, QObject *parent);

private:
    const char *_scopeName;
    QList<std::pair<const void *, Test>> _entries;
};

// The registry of the nearest ancestor of `context` (itself included) that holds a scope of that
// name, or none.
PageScopeRegistry *scopeOf(const QWidget *context, const char *scopeName);

// Keeps a test registered with the scope above a widget while the link lives, following the
// widget when it moves under another scope. It belongs to the widget.
class PageScopeLink : public QObject
{
    Q_OBJECT

public:
    PageScopeLink(QWidget *widget, const char *scopeName, PageScopeRegistry::Test test);
    ~PageScopeLink() override;

    // The test asked from now on, without registering again.
    void setTest(PageScopeRegistry::Test test);
    PageScopeRegistry *registry() const { return _registry; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resolve();

    QWidget *_widget;
    const char *_scopeName;
    std::shared_ptr<PageScopeRegistry::Test> _test;
    QPointer<PageScopeRegistry> _registry;
};

} // namespace corvanta
