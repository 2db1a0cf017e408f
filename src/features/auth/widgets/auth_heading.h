#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace corvanta {

// The title and subtitle at the top of a sign-in card, with an optional chip under them (the
// e-mail address a code went to).
class AuthHeading : public QWidget
{
    Q_OBJECT

public:
    explicit AuthHeading(QWidget *parent = nullptr);

    // An empty badge hides the chip.
    void setTexts(const QString &title, const QString &subtitle, const QString &badge = {});

private:
    QLabel *_title;
    QLabel *_subtitle;
    QLabel *_badge;
};

} // namespace corvanta
