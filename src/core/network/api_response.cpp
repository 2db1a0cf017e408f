/*
 * Finds and replaces header lines by scanning the list, with one case-insensitive name comparison
 * behind every lookup.
 */
#include "core/network/api_response.h"

#include <algorithm>

namespace corvanta {

namespace {

bool sameName(const QByteArray &a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QByteArray headerValue(const HttpHeaders &headers, QByteArrayView name)
{
    for (const auto &[key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    // A header sent with an empty value looks the same here; hasHeader tells the two apart.
    return {};
}

bool hasHeader(const HttpHeaders &headers, QByteArrayView name)
{
    return std::any_of(headers.cbegin(), headers.cend(),
                       [name](const auto &line) { return sameName(line.first, name); });
}

void setHeader(HttpHeaders &headers, const QByteArray &name, const QByteArray &value)
{
    // Old lines go first, so the new one ends up last.
    headers.removeIf([&name](const auto &line) { return sameName(line.first, name); });
    headers.append({name, value});
}

} // namespace corvanta
