#pragma once

#include <functional>
#include <map>

namespace corvanta {

enum class PageActionKind {
    save,
    submit,
    print,
    newItem,
    back,
    refresh,
    search,
    periodPrev,
    periodNext,
    rowDown,
    rowUp,
    rowOpen,
};

using PageActionCallback = std::function<void()>;
using PageActionMap = std::map<PageActionKind, PageActionCallback>;

// The application-wide stack of the page actions that mounted pages offer to the global keys.
// The newest registration of a kind wins; when it goes, the one below takes over again.
namespace PageActions {

// Takes exactly this registration off the stack when called.
using Removal = std::function<void()>;

Removal registerAction(PageActionKind kind, PageActionCallback callback);
PageActionCallback handlerFor(PageActionKind kind);
// Runs the newest handler of the kind; false when no page offers it.
bool run(PageActionKind kind);

} // namespace PageActions

} // namespace corvanta
