/*
 * Switches a widget stack between the routed pages and a blocking page, driven by the update
 * provider's status and its change signal.
 */
#include "app/update_gate.h"

#include "core/providers/update_provider.h"
#include "core/screens/update_required_screen.h"

#include <QCoroTask>

namespace corvanta {

UpdateGate::UpdateGate(const UpdateProvider &update, QWidget *pages, QWidget *parent)
    : QStackedWidget(parent)
    , _update(update)
    , _pages(pages)
{
    setObjectName(QStringLiteral("updateGate"));
    addWidget(pages);
    connect(&update, &UpdateProvider::changed, this, &UpdateGate::follow);
    // Applies the status already held, which no signal would announce.
    follow();
}

void UpdateGate::follow()
{
    if (_update.status() != UpdateStatus::updateRequired) {
        setCurrentWidget(_pages);
        return;
    }
    // Created at the first need, then kept in the stack for later switches.
    if (!_updateRequired) {
        // Nothing offers a required update yet, so the update action has nothing to do.
        _updateRequired = new UpdateRequiredScreen([]() -> QCoro::Task<> { co_return; },
                                                   [this] { window()->close(); });
        addWidget(_updateRequired);
    }
    setCurrentWidget(_updateRequired);
}

} // namespace corvanta
