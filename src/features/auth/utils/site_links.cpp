/*
 * Derives both page addresses from one configurable site address.
 */
#include "features/auth/utils/site_links.h"

namespace corvanta {

SiteLinks SiteLinks::fromEnvironment()
{
    const QString configured = qEnvironmentVariable("CORVANTA_SITE_URL");
    return below(QUrl(configured.isEmpty() ? QStringLiteral("https://corvanta.app") : configured));
}

SiteLinks SiteLinks::below(const QUrl &site)
{
    QUrl base = site;
    QString path = base.path();
    // Dropping one final slash avoids a double one: "/shop/" and "/shop" both lead to
    // "/shop/terms-of-service", and "/" to "/terms-of-service".
    if (path.endsWith(u'/'))
        path.chop(1);
    QUrl terms = base;
    terms.setPath(path + QStringLiteral("/terms-of-service"));
    QUrl privacy = base;
    privacy.setPath(path + QStringLiteral("/privacy-policy"));
    return {terms, privacy};
}

} // namespace corvanta
