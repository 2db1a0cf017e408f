/*
 * Keeps the registrations in one vector, oldest first, and searches it from the back, so they can
 * be removed in any order.
 */
#include "core/keyboard/page_actions.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace corvanta::PageActions {

namespace {

struct Registration
{
    quint64 id;
    PageActionKind kind;
    PageActionCallback callback;
};

std::vector<Registration> &stack()
{
    static std::vector<Registration> registrations;
    return registrations;
}

} // namespace

Removal registerAction(PageActionKind kind, PageActionCallback callback)
{
    static quint64 nextId = 1;
    // Ids are not reused, so a removal called twice erases nothing more. With "save" registered as
    // 1 and 2, 2 runs; once 2 is removed, 1 runs.
    const quint64 id = nextId++;
    stack().push_back({id, kind, std::move(callback)});
    return [id] {
        std::erase_if(stack(), [id](const Registration &entry) { return entry.id == id; });
    };
}

PageActionCallback handlerFor(PageActionKind kind)
{
    const auto &registrations = stack();
    const auto found =
        std::find_if(registrations.rbegin(), registrations.rend(),
                     [kind](const Registration &entry) { return entry.kind == kind; });
    return found == registrations.rend() ? PageActionCallback() : found->callback;
}

bool run(PageActionKind kind)
{
    // A copy, so that the handler may register or remove actions while it runs.
    const PageActionCallback callback = handlerFor(kind);
    if (!callback)
        return false;
    callback();
    return true;
}

} // namespace corvanta::PageActions
