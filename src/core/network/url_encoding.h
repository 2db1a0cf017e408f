#pragma once

#include <QByteArray>
#include <QString>

namespace corvanta {

// An outside value (an id, a barcode, a name) written as exactly one URL path segment: every
// character other than letters, digits and "-._~" is percent-encoded, so "/", "?", "#" and "%"
// cannot change which resource a request reaches. "." and ".." are refused with
// std::invalid_argument, because servers resolve them as steps up the path.
QString encodePathSegment(const QString &value);

// A query name or value fully percent-encoded; "+" becomes "%2B", so no server reads it as a blank.
QByteArray percentEncodedQueryComponent(const QString &value);

} // namespace corvanta
