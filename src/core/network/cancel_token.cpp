/*
 * Latches a cancellation and signals it once, however often it is requested.
 */
#include "core/network/cancel_token.h"

namespace corvanta {

void CancelState::cancel()
{
    if (_cancelled)
        return;
    // Set before the signal, so slots already see isCancelled() as true.
    _cancelled = true;
    Q_EMIT cancelled();
}

} // namespace corvanta
