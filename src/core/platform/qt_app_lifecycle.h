#pragma once

#include "core/platform/app_lifecycle.h"

namespace corvanta {

// Follows the application state of the toolkit: active is resumed, hidden and suspended are
// paused, and inactive (a window that lost the focus) changes nothing. Each change is told once,
// however many steps the toolkit reports on the way (inactive, then hidden).
class QtAppLifecycle final : public AppLifecycle
{
    Q_OBJECT

public:
    explicit QtAppLifecycle(QObject *parent = nullptr);

private:
    void apply(Qt::ApplicationState state);

    bool _foreground;
};

} // namespace corvanta
