#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace corvanta::fake {

// Matches a path, percent-encoded as sent, against a route such as "/products/:id". Literal
// segments compare as sent; a ":name" segment takes one non-empty segment, decoded. Gives the
// named values, or nothing when the path does not match.
std::optional<QHash<QString, QString>> matchRoute(const QString &route, const QString &path);

} // namespace corvanta::fake
