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

// For a screen that counts from the run's first store and resets after the frame: `onSwitch` is
// queued for the owner after each switch, and once right away when the store was switched earlier
// in this run. A call still queued when the owner goes is dropped.
void followStoreSwitchesFromFirstStore(QObject *owner, AppStateProvider *appState,
                                       std::function<void()> onSwitch);

} // namespace corvanta
