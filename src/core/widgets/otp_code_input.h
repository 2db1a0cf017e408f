#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace corvanta {

// A row of single-digit boxes for a one-time code: typing moves on to the next box, pasting a
// whole code fills the boxes, Backspace in an empty box goes back. Only ASCII digits are kept.
class OtpCodeInput : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaximumRowWidth = 400;

    explicit OtpCodeInput(int length, QWidget *parent = nullptr);

    int length() const { return int(_boxes.size()); }
    // The digits of all boxes, in order.
    QString code() const;
    QLineEdit *box(int index) const { return _boxes.at(index); }

    // Shows every box in the error colour.
    void setHasError(bool hasError);
    bool hasError() const { return _hasError; }
    // Empties every box and focuses the first.
    void clear();

    QSize sizeHint() const override;

Q_SIGNALS:
    // After every change made through the boxes.
    void codeChanged(const QString &code);
    // After a change that leaves every box holding a digit.
    void completed(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void handleInput(int index, const QString &text);
    void focusBox(int index);
    void notify();
    void restyle();
    void placeBoxes();

    QList<QLineEdit *> _boxes;
    bool _hasError = false;
};

} // namespace corvanta
