/*
 * Registers one callback per non-empty handler and keeps the removals. The callbacks look their
 * handler up when they run, so handlers can be replaced without touching the stack.
 */
#include "core/keyboard/page_action_binding.h"

namespace corvanta {

namespace {

std::vector<PageActionKind> kindsOf(const PageActionMap &actions)
{
    std::vector<PageActionKind> kinds;
    for (const auto &[kind, callback] : actions) {
        if (callback)
            kinds.push_back(kind);
    }
    return kinds;
}

} // namespace

PageActionBinding::PageActionBinding(PageActionMap actions, QObject *parent)
    : QObject(parent)
    , _actions(std::make_shared<PageActionMap>(std::move(actions)))
{
    bind();
}

PageActionBinding::~PageActionBinding()
{
    unbind();
}

void PageActionBinding::setActions(PageActionMap actions)
{
    // The lists compare reliably because std::map keeps the kinds sorted.
    if (kindsOf(actions) == kindsOf(*_actions)) {
        *_actions = std::move(actions);
        return;
    }
    // The map changes between the two calls, since bind() reads the new kinds from it.
    unbind();
    *_actions = std::move(actions);
    bind();
}

void PageActionBinding::bind()
{
    for (PageActionKind kind : kindsOf(*_actions)) {
        // A copy of the callback can outlive this object, hence the weak pointer; locking it keeps
        // the map alive while the handler runs.
        std::weak_ptr<PageActionMap> actions = _actions;
        _removals.push_back(PageActions::registerAction(kind, [actions, kind] {
            const auto current = actions.lock();
            if (!current)
                return;
            const auto found = current->find(kind);
            if (found != current->end() && found->second)
                found->second();
        }));
    }
}

void PageActionBinding::unbind()
{
    for (const PageActions::Removal &remove : _removals)
        remove();
    _removals.clear();
}

} // namespace corvanta
