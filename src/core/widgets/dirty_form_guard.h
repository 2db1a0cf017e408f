#pragma once

#include "core/widgets/page_scope.h"

#include <QCoroTask>

namespace corvanta {

// The forms of a shell that may hold unsaved changes.
class DirtyFormRegistry : public PageScopeRegistry
{
    Q_OBJECT

public:
    static constexpr const char *kScope = "dirtyFormScope";

    explicit DirtyFormRegistry(QObject *parent = nullptr);

    // Asks the forms in the order they registered and stops at the first dirty one.
    bool hasDirtyForm() const;

    static DirtyFormRegistry *maybeOf(const QWidget *context);
};

// Keeps a form's dirty test registered with the shell while the form exists; a hidden form is
// not dirty. The form creates it as its child.
class DirtyFormGuard : public PageScopeLink
{
    Q_OBJECT

public:
    DirtyFormGuard(QWidget *form, std::function<bool()> isDirty);
};

// True when the caller may leave: at once without a scope or without a dirty form, else the
// answer of the discard-changes question.
QCoro::Task<bool> confirmLeaveDirtyForm(QWidget *context);

} // namespace corvanta
