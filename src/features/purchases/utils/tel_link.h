#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace corvanta {

// The tel: address of a phone number as people write it: only its dialable characters (digits,
// a leading "+", "*" and "#") are kept; none when no digit is left.
std::optional<QUrl> telLink(const QString &phone);

} // namespace corvanta
