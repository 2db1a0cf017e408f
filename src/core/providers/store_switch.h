#pragma once

#include <functional>

class QObject;

namespace corvanta {

class AppStateProvider;

// Calls `onSwitch` after each switch of the active store made from now on, while `owner` lives: a
// screen reacts to a switch, never to the store it opened with. Nothing happens without an app
// state.
void followStoreSwitches(QObject *owner, AppStateProvider *appState,
                         std::function<void()> onSwitch);

// The same for a screen that counts from the run's first store: when the store was switched
// earlier in this run, `onSwitch` is also called once at once.
void followStoreSwitchesFromFirstStore(QObject *owner, AppStateProvider *appState,
                                       std::function<void()> onSwitch);

} // namespace corvanta
