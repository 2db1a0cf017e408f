/*
 * Hands out rising ticket numbers and records how a load ended; callers must check isLatest()
 * first, since succeed() and fail() take no ticket.
 */
#include "core/providers/load_status.h"

namespace corvanta {

LoadStatus::Ticket LoadStatus::begin(bool quiet)
{
    if (!quiet)
        _loading = true;
    return ++_latest;
}

void LoadStatus::succeed()
{
    _loading = false;
    _hasLoaded = true;
    _hasAnswered = true;
    _error.reset();
}

void LoadStatus::fail(std::optional<QString> message)
{
    _loading = false;
    _hasAnswered = true;
    if (message)
        _error = std::move(message);
}

void LoadStatus::forgetLoaded()
{
    _hasLoaded = false;
    _hasAnswered = false;
    _error.reset();
}

} // namespace corvanta
