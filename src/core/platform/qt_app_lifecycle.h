#pragma once

#include "core/platform/app_lifecycle.h"

namespace corvanta {

// Follows the application state of the toolkit: active is resumed, anything else is paused. Each
// change is told once, however many steps the toolkit reports on the way (inactive, then hidden).
class QtAppLifecycle final : public AppLifecycle
{
    Q_OBJECT

public:
    explicit QtAppLifecycle(QObject *parent = nullptr);

private:
    void apply(Qt::ApplicationState state);

    bool _active;
};

} // namespace corvanta
