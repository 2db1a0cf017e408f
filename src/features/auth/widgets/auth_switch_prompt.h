#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace corvanta {

// One centred line that leads to the other sign-in page: a muted prompt and a bold link.
class AuthSwitchPrompt : public QWidget
{
    Q_OBJECT

public:
    AuthSwitchPrompt(const QString &actionObjectName, QWidget *parent = nullptr);

    void setTexts(const QString &prompt, const QString &action);

Q_SIGNALS:
    void tapped();

private:
    QLabel *_prompt;
    QPushButton *_action;
};

} // namespace corvanta
