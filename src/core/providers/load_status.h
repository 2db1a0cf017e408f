#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace corvanta {

// Where a provider's loads stand: whether one is running, whether one ever came back, and the
// failure to show. Each load takes a ticket when it starts; once a newer one has started, an older
// load's answer is stale and must change nothing, so the newest request always wins.
class LoadStatus
{
public:
    using Ticket = quint64;
    // A provider whose screen stands as loading before its first load starts begins `loading`.
    enum class Start { idle, loading };

    explicit LoadStatus(Start start = Start::idle)
        : _loading(start == Start::loading)
    {}

    // A quiet load (a reload under rows being worked on) leaves the loading state as it is.
    Ticket begin(bool quiet = false);
    bool isLatest(Ticket ticket) const { return ticket == _latest; }

    // The newest load came back with its answer.
    void succeed();
    // The newest load failed: `message` is the failure to show, or none to keep what is shown
    // (the rows of an earlier answer, and the error as it was).
    void fail(std::optional<QString> message);
    // Forgets the answers shown (a store switch); a load still running stays running.
    void forgetLoaded();

    bool loading() const { return _loading; }
    bool hasLoaded() const { return _hasLoaded; }
    // Whether a load came back at all, with its answer or a failure.
    bool hasAnswered() const { return _hasAnswered; }
    const std::optional<QString> &error() const { return _error; }

private:
    Ticket _latest = 0;
    bool _loading;
    bool _hasLoaded = false;
    bool _hasAnswered = false;
    std::optional<QString> _error;
};

} // namespace corvanta
