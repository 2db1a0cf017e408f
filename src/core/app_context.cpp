#include "core/app_context.h"

namespace corvanta {

QCoro::Task<std::optional<QString>> AppContext::promptSecurityPin(SecurityPinReason reason)
{
    // Copies: the prompt may outlast a change of either member.
    const QPointer<QWidget> parent = rootWindow;
    const SecurityPinModal modal = showSecurityPinModal;
    if (!parent || !modal)
        co_return std::nullopt;
    std::optional<QString> pin = co_await modal(parent, reason);
    co_return pin;
}

} // namespace corvanta
