/*
 * Splits a platform version text into version and build: a plus sign decides first, then a count
 * of exactly four dotted parts.
 */
#include "core/platform/app_version.h"

#include <QStringList>

namespace corvanta {

AppVersion appVersionOf(const QString &platformText)
{
    if (const qsizetype plus = platformText.indexOf(u'+'); plus >= 0)
        return {platformText.left(plus), platformText.mid(plus + 1)};
    const QStringList parts = platformText.split(u'.');
    if (parts.size() != 4)
        return {platformText, {}};
    return {QStringList(parts.begin(), parts.end() - 1).join(u'.'), parts.last()};
}

} // namespace corvanta
