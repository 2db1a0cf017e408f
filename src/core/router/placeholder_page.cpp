/*
 * Builds a page that shows nothing but a centred title, and a factory that makes such a page for
 * whichever match it is given.
 */
#include "core/router/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

PlaceholderPage::PlaceholderPage(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("placeholderTitle"));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

PageFactory placeholderPage(const QString &title)
{
    // The factory holds its own copy of the title, since it runs later.
    return [title](const RouteMatch &, RouteContext &) { return new PlaceholderPage(title); };
}

} // namespace corvanta
