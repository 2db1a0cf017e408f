#pragma once

#include <QWidget>

class QLabel;

namespace corvanta {

// The plain error view that stands in for a failed start or for a part of a page that could not
// be drawn: a warning sign and one line, always laid out left to right. It needs nothing that
// could itself have failed: without translations it says "Something went wrong".
class ErrorFallback : public QWidget
{
    Q_OBJECT

public:
    explicit ErrorFallback(QWidget *parent = nullptr);

    QString message() const;

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *_label;
};

} // namespace corvanta
