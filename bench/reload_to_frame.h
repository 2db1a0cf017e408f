#pragma once

#include "shop_program.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <memory>

class QWidget;

namespace corvanta::bench {

// A list's answers in the stand-in backend, each made from a version that the benchmark moves on
// its thread and the server reads on its own. The handlers share them, so they stay while the
// server may still answer.
class VersionedAnswers
{
public:
    explicit VersionedAnswers(ShopProgram &program);

    // GET `path` is answered with `page` of the current version.
    void serve(const QString &path, std::function<QByteArray(int version)> page);
    void setVersion(int version);
    qint64 now() const { return _shared->clock.nsecsElapsed(); }
    void forgetAnswers() { _shared->lastAnswer = -1; }
    // When the backend made the latest answer since forgetAnswers(), on this clock.
    qint64 lastAnswer() const { return _shared->lastAnswer; }

private:
    struct Shared
    {
        void note();

        QElapsedTimer clock;
        QMutex mutex;
        QHash<QString, QByteArray> pages;
        std::atomic<qint64> lastAnswer = -1;
    };
    ShopProgram &_program;
    std::shared_ptr<Shared> _shared;
    QHash<QString, std::function<QByteArray(int)>> _makers;
};

// When the UI thread took a reload's answer: the start of the queued call, the way answers of the
// network reach it, in which the followed provider said it changed.
class ReloadArrivals : public QObject
{
public:
    explicit ReloadArrivals(const VersionedAnswers &answers);
    ~ReloadArrivals() override;
    ReloadArrivals(const ReloadArrivals &) = delete;
    ReloadArrivals &operator=(const ReloadArrivals &) = delete;

    // Notes the arrival at the provider's first change with no load under way.
    template <typename Provider>
    void follow(const Provider &provider)
    {
        connect(&provider, &Provider::changed, this, [this, &provider] {
            if (!provider.loading() && _arrived < 0)
                _arrived = _last;
        });
    }
    void forget() { _arrived = -1; }
    qint64 arrived() const { return _arrived; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const VersionedAnswers &_answers;
    qint64 _last = -1;
    qint64 _arrived = -1;
};

// Rows whose amount changes, in turn from one version to the next: rows the window shows without
// scrolling.
constexpr int kChangedRows = 5;

// The amount of a list's row at a version of the backend's answers.
inline double amountAt(int row, int version)
{
    return 100 + row + (row < kChangedRows ? version * 0.25 : 0);
}

// What a frame must show once a version's answer is in: the widget painted and its test.
struct ExpectedFrame
{
    QWidget *painted = nullptr;
    std::function<bool()> shows;
};

// Each iteration moves the answers to the next version, marks the client's answers stale and
// calls `reload`, as the page's refresh does, and times from the answer's arrival to the end of
// the first frame that shows the change ("p50_us", "p99_us", aim 16 ms), with the UI thread's
// longest busy stretch meanwhile ("ui_busy_"); from the backend's last answer made, which adds its
// compression and transfer ("backend_"); and from the reload asked for ("reload_").
void measureReloadToFrame(benchmark::State &state, ShopProgram &program, VersionedAnswers &answers,
                          ReloadArrivals &arrivals,
                          const std::function<ExpectedFrame(int version)> &expected,
                          const std::function<void()> &reload);

} // namespace corvanta::bench
