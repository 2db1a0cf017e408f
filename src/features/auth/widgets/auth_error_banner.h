#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace corvanta {

// The rounded banner that tells why the last action of a sign-in page failed; hidden while there
// is nothing to tell.
class AuthErrorBanner : public QFrame
{
    Q_OBJECT

public:
    explicit AuthErrorBanner(QWidget *parent = nullptr);

    QString message() const;
    void setMessage(const QString &message);

private:
    QLabel *_message;
};

} // namespace corvanta
