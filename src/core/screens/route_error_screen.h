#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace corvanta {

class Translator;

// The page the router shows for a location that matches no route, with a way back to the till.
class RouteErrorScreen : public QWidget
{
    Q_OBJECT

public:
    explicit RouteErrorScreen(const Translator &translator, QWidget *parent = nullptr);

Q_SIGNALS:
    // The router goes there, applying its usual redirects.
    void navigateRequested(const QString &location);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    const Translator &_translator;
    QLabel *_title;
    QLabel *_description;
    QPushButton *_backToPos;
};

} // namespace corvanta
