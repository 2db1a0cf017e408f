#pragma once

#include <QObject>

#include <memory>

namespace corvanta {

class CancelState : public QObject
{
    Q_OBJECT
public:
    bool isCancelled() const { return _cancelled; }
    void cancel();

Q_SIGNALS:
    void cancelled();

private:
    bool _cancelled = false;
};

// Cancels the requests it was given to: open ones fail at once as cancelled, and later ones fail
// before they are sent. Copies share one state, so a caller keeps a copy and hands one out.
class CancelToken
{
public:
    CancelToken()
        : _state(std::make_shared<CancelState>())
    {}

    void cancel() const { _state->cancel(); }
    bool isCancelled() const { return _state->isCancelled(); }
    CancelState *state() const { return _state.get(); }

private:
    std::shared_ptr<CancelState> _state;
};

} // namespace corvanta
