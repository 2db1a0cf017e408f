/*
 * Builds a sign-in card's heading once, then lets setTexts() replace title, subtitle and badge
 * together. The badge starts hidden and its visibility follows its text on each call, so leaving
 * out the argument clears an earlier badge.
 */
#include "features/auth/widgets/auth_heading.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

AuthHeading::AuthHeading(QWidget *parent)
    : QWidget(parent)
    , _title(new QLabel(this))
    , _subtitle(new QLabel(this))
    , _badge(new QLabel(this))
{
    _title->setObjectName(QStringLiteral("authTitle"));
    _subtitle->setObjectName(QStringLiteral("authSubtitle"));
    _badge->setObjectName(QStringLiteral("authBadge"));
    for (QLabel *label : {_title, _subtitle})
        label->setWordWrap(true);
    // The badge shows what the user typed.
    _badge->setTextFormat(Qt::PlainText);
    // Markup in a subtitle appears as typed instead of being rendered.
    _subtitle->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(_title);
    layout->addWidget(_subtitle);
    layout->addSpacing(4);
    // The alignment keeps the chip at its own width; without it the layout would stretch it across
    // the card.
    layout->addWidget(_badge, 0, Qt::AlignLeading);
    _badge->hide();
}

void AuthHeading::setTexts(const QString &title, const QString &subtitle, const QString &badge)
{
    _title->setText(title);
    _subtitle->setText(subtitle);
    _badge->setText(badge);
    _badge->setVisible(!badge.isEmpty());
}

} // namespace corvanta
