#pragma once

#include <QString>

#include <optional>

namespace corvanta {

// A phone number in the international form that WhatsApp links want (digits only, no "+"), using
// the dial code of the market for national numbers; nothing when no usable number is left.
std::optional<QString> toWhatsAppNumber(const std::optional<QString> &phone,
                                        const std::optional<QString> &marketCode);

// The click-to-chat link that opens a chat with the number (or lets the user pick one) with the
// message filled in.
QString whatsappLink(const QString &message, const std::optional<QString> &number);

} // namespace corvanta
