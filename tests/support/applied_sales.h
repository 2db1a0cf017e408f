#pragma once

#include "core/sync/sync_engine.h"
#include "support/outbox_backend.h"

#include <QTest>

namespace corvanta::test {

// Waits until the backend has applied `count` outbox writes. A sale queued while a drain runs
// waits for the next drain, the heartbeat's at the latest: the wait asks for one as it goes.
[[nodiscard]] inline bool waitForApplied(const OutboxBackend &outbox, SyncEngine &engine,
                                         qsizetype count, int timeout = 5000)
{
    return QTest::qWaitFor(
        [&] {
            if (outbox.applied().size() == count)
                return true;
            engine.requestDrain();
            return false;
        },
        timeout);
}

} // namespace corvanta::test
