#pragma once

#include <QObject>

#include <functional>

namespace corvanta::test {

// An operation that the test ends by hand, with the progress callback it was given.
class FakeDownload : public QObject
{
    Q_OBJECT
public:
    std::function<void(double)> progress;
Q_SIGNALS:
    void finished(bool ok);
};

} // namespace corvanta::test
