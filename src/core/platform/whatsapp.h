#pragma once

#include "core/shop/money_format.h"

#include <QString>

#include <optional>

namespace corvanta {

class UrlLauncher;

// A phone number in the international form that WhatsApp links want (digits only, no "+"), using
// the dial code of the market for national numbers; nothing when no usable number is left.
std::optional<QString> toWhatsAppNumber(const std::optional<QString> &phone,
                                        const std::optional<QString> &marketCode);

// The click-to-chat link that opens a chat with the number (or lets the user pick one) with the
// message filled in.
QString whatsappLink(const QString &message, const std::optional<QString> &number);

// Opens a chat with the message in WhatsApp, addressed to the phone (read with the market's dial
// code) when there is one. False when it could not be opened, for whatever reason; `launcher` is
// the URL plug-in, or nullptr where the host registered none.
bool openWhatsApp(UrlLauncher *launcher, const std::optional<QString> &marketCode,
                  const QString &message, const std::optional<QString> &phone = std::nullopt);

// The message sent with a receipt after a sale; Bengali for the language "bn", else English.
QString receiptMessage(const FormatContext &format, const QString &receiptNumber,
                       const QString &storeName, double total);

// A polite reminder of a customer's due balance; Bengali for the language "bn", else English.
QString reminderMessage(const QString &customerName, const FormatContext &format,
                        const QString &storeName, double amountDue);

} // namespace corvanta
