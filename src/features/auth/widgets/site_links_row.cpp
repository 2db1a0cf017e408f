/*
 * Builds a row of two link buttons around a dot and wires each to open its address through the
 * context's launcher. The click handlers keep copies of the launcher pointer and the addresses,
 * not the context, so later changes to the context do not reach an existing row.
 */
#include "features/auth/widgets/site_links_row.h"

#include "core/platform/url_launcher.h"
#include "features/auth/screens/sign_in_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace corvanta {

namespace {

QPushButton *link(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setProperty("authFooterLink", true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

QWidget *makeSiteLinksRow(SignInContext &context, QWidget *parent)
{
    auto *row = new QWidget(parent);
    // The links name the maker's legal pages, fixed English texts in every language.
    QPushButton *terms = link(QStringLiteral("termsLink"), QStringLiteral("Terms of Service"), row);
    QPushButton *privacy =
        link(QStringLiteral("privacyLink"), QStringLiteral("Privacy Policy"), row);
    // The launcher may be null, and a click then does nothing; otherwise it must outlive the row.
    UrlLauncher *urls = context.urls;
    const SiteLinks site = context.site;
    // With the row as receiver, the connection ends when the row is destroyed.
    QObject::connect(terms, &QPushButton::clicked, row, [urls, site] {
        if (urls)
            urls->openUrl(site.terms);
    });
    QObject::connect(privacy, &QPushButton::clicked, row, [urls, site] {
        if (urls)
            urls->openUrl(site.privacy);
    });
    auto *dot = new QLabel(QStringLiteral("•"), row);
    dot->setObjectName(QStringLiteral("authFooterDot"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addStretch();
    layout->addWidget(terms);
    layout->addWidget(dot);
    layout->addWidget(privacy);
    layout->addStretch();
    return row;
}

} // namespace corvanta
