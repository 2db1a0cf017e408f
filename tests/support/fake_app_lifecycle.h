#pragma once

#include "core/platform/app_lifecycle.h"

namespace corvanta::test {

// A life-cycle source that the test moves between the foreground and the background.
class FakeAppLifecycle final : public AppLifecycle
{
public:
    void resume() { Q_EMIT resumed(); }
    void pause() { Q_EMIT paused(); }
};

} // namespace corvanta::test
