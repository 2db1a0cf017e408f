#pragma once

#include "core/widgets/refresh_from_server.h"

#include <QObject>

#include <QCoroSignal>

#include <stdexcept>

namespace corvanta::test {

// A screen's reload that waits until the test lets it finish, and can fail.
class FakeReload : public QObject
{
    Q_OBJECT
public:
    int started = 0;
    bool fail = false;

    ReloadOperation operation()
    {
        return [this] { return run(); };
    }

    QCoro::Task<void> run()
    {
        ++started;
        co_await qCoro(this, &FakeReload::finish);
        if (fail)
            throw std::runtime_error("reload failed");
    }

Q_SIGNALS:
    void finish();
};

} // namespace corvanta::test
