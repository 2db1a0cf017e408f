#pragma once

#include <QWidget>

class QLabel;

namespace corvanta {

class Translator;

// The page shown while the saved session loads: the logo, the application's name and a progress
// ring, centred on white. It has no actions; the router replaces it once the session is known.
class SplashScreen : public QWidget
{
    Q_OBJECT

public:
    explicit SplashScreen(const Translator &translator, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    const Translator &_translator;
    QLabel *_title;
};

} // namespace corvanta
