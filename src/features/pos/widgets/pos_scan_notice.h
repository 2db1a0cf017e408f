#pragma once

#include <QLabel>

namespace corvanta {

// The pill over the till that says a scanner burst is arriving or a code is being looked up.
class PosScanNotice : public QLabel
{
    Q_OBJECT

public:
    explicit PosScanNotice(QWidget *parent);

    // Shows the text centred at the top of the parent; an empty text hides the pill.
    void showText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
};

} // namespace corvanta
