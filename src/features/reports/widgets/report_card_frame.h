#pragma once

#include <QFrame>
#include <QString>

class QVBoxLayout;

namespace corvanta {

// The white card of a report section: an icon and the title in capitals on one line, a one-line
// description under it, then the section's body.
class ReportCardFrame : public QFrame
{
    Q_OBJECT
public:
    ReportCardFrame(char16_t icon, const QString &title, const QString &description,
                    QWidget *parent = nullptr);

    QVBoxLayout *body() const { return _body; }

private:
    QVBoxLayout *_body;
};

// The muted "no data" stand-in of a report section.
QWidget *reportNoData(const QString &text);

} // namespace corvanta
