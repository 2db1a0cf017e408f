#include "core/providers/store_switch.h"

#include "core/providers/app_state_provider.h"

#include <memory>

namespace corvanta {

void followStoreSwitches(QObject *owner, AppStateProvider *appState, std::function<void()> onSwitch)
{
    if (!appState)
        return;
    auto seen = std::make_shared<int>(appState->storeGeneration());
    QObject::connect(appState, &AppStateProvider::changed, owner,
                     [appState, seen, onSwitch = std::move(onSwitch)] {
                         if (appState->storeGeneration() == *seen)
                             return;
                         *seen = appState->storeGeneration();
                         onSwitch();
                     });
}

} // namespace corvanta
