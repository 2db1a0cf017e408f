/*
 * Turns the app state's general change signal into calls for store switches alone, by comparing
 * its store generation with the last one seen.
 */
#include "core/providers/store_switch.h"

#include "core/providers/app_state_provider.h"

#include <memory>

namespace corvanta {

namespace {

void follow(QObject *owner, AppStateProvider *appState, int seenFirst,
            std::function<void()> onSwitch)
{
    if (!appState)
        return;
    auto seen = std::make_shared<int>(seenFirst);
    const auto check = [appState, seen, onSwitch = std::move(onSwitch)] {
        if (appState->storeGeneration() == *seen)
            return;
        *seen = appState->storeGeneration();
        // The generation is stored first, so a change signalled from within onSwitch does not call
        // it again for the same switch.
        onSwitch();
    };
    check();
    QObject::connect(appState, &AppStateProvider::changed, owner, check);
}

} // namespace

void followStoreSwitches(QObject *owner, AppStateProvider *appState, std::function<void()> onSwitch)
{
    follow(owner, appState, appState ? appState->storeGeneration() : 0, std::move(onSwitch));
}

void followStoreSwitchesFromFirstStore(QObject *owner, AppStateProvider *appState,
                                       std::function<void()> onSwitch)
{
    // Counting from 0, a generation that already stands at 3 gives one queued call, not three.
    follow(owner, appState, 0, [owner, onSwitch = std::move(onSwitch)] {
        QMetaObject::invokeMethod(owner, onSwitch, Qt::QueuedConnection);
    });
}

} // namespace corvanta
