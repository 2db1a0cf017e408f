#include "core/widgets/dirty_form_guard.h"

#include "core/widgets/confirmation_dialog.h"

namespace corvanta {

DirtyFormRegistry::DirtyFormRegistry(QObject *parent)
    : PageScopeRegistry(kScope, parent)
{}

bool DirtyFormRegistry::hasDirtyForm() const
{
    const QList<Test> all = tests();
    return std::any_of(all.begin(), all.end(), [](const Test &isDirty) { return isDirty(); });
}

DirtyFormRegistry *DirtyFormRegistry::maybeOf(const QWidget *context)
{
    return qobject_cast<DirtyFormRegistry *>(scopeOf(context, kScope));
}

DirtyFormGuard::DirtyFormGuard(QWidget *form, std::function<bool()> isDirty)
    : PageScopeLink(form, DirtyFormRegistry::kScope,
                    // A page that was left is hidden at once but deleted only later: its form
                    // no longer stands in the way.
                    [form, isDirty = std::move(isDirty)] {
                        return form->isVisibleTo(form->window()) && isDirty();
                    })
{}

QCoro::Task<bool> confirmLeaveDirtyForm(QWidget *context)
{
    const DirtyFormRegistry *registry = DirtyFormRegistry::maybeOf(context);
    if (!registry || !registry->hasDirtyForm())
        co_return true;
    const bool discard = co_await showDiscardChangesDialog(context);
    co_return discard;
}

} // namespace corvanta
