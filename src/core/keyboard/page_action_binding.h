#pragma once

#include "core/keyboard/page_actions.h"

#include <QObject>

#include <memory>
#include <vector>

namespace corvanta {

// Offers a page's own handlers for the global actions while it exists; a page creates it as its
// child. Each registered kind calls the handler of the map in force when the key comes.
class PageActionBinding : public QObject
{
    Q_OBJECT

public:
    PageActionBinding(PageActionMap actions, QObject *parent);
    ~PageActionBinding() override;

    // The same kinds keep their place in the stack; other kinds register afresh on top.
    void setActions(PageActionMap actions);

private:
    void bind();
    void unbind();

    // Shared with the registered callbacks, which outlive nothing of this object.
    std::shared_ptr<PageActionMap> _actions;
    std::vector<PageActions::Removal> _removals;
};

} // namespace corvanta
