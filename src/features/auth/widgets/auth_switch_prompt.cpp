/*
 * Places a prompt and a link button between two stretches, so the pair stays centred at whatever
 * width the row gets. A click is passed on as tapped(), which leaves the navigation to the owner.
 * Both texts are empty until setTexts() is called.
 */
#include "features/auth/widgets/auth_switch_prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace corvanta {

AuthSwitchPrompt::AuthSwitchPrompt(const QString &actionObjectName, QWidget *parent)
    : QWidget(parent)
    , _prompt(new QLabel(this))
    , _action(new QPushButton(this))
{
    _prompt->setObjectName(QStringLiteral("authSwitchPrompt"));
    _action->setObjectName(actionObjectName);
    _action->setProperty("authLink", true);
    _action->setCursor(Qt::PointingHandCursor);
    // Signal to signal: the click's checked flag is dropped.
    connect(_action, &QPushButton::clicked, this, &AuthSwitchPrompt::tapped);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addStretch();
    layout->addWidget(_prompt);
    layout->addWidget(_action);
    layout->addStretch();
}

void AuthSwitchPrompt::setTexts(const QString &prompt, const QString &action)
{
    _prompt->setText(prompt);
    _action->setText(action);
}

} // namespace corvanta
