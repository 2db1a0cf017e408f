#pragma once

#include <QUrl>

namespace corvanta {

// The maker's terms and privacy pages that the sign-in pages link to.
struct SiteLinks
{
    QUrl terms;
    QUrl privacy;

    // The pages below a site address: the environment variable CORVANTA_SITE_URL when set, else
    // the maker's site.
    static SiteLinks fromEnvironment();
    static SiteLinks below(const QUrl &site);
};

} // namespace corvanta
