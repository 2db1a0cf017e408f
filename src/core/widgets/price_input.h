#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QValidator;

namespace corvanta {

// An amount of money with the currency symbol in front. Only unsigned amounts with at most two
// decimals can be typed: an edit that would make the text anything else is refused, so the
// field never holds a text that is silently read as 0. An empty field is 0.
class PriceInput : public QWidget
{
    Q_OBJECT
public:
    PriceInput(const QString &currencySymbol, double value, bool emphasized,
               QWidget *parent = nullptr);
    double value() const;
    QLineEdit *field() const { return _field; }

    // The text an amount starts with: empty for 0, no trailing zeros.
    static QString startText(double value);

Q_SIGNALS:
    void valueChanged(double value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The symbol's room inside the field: from the field's edge, and before the amount.
    static constexpr int kSymbolInset = 16;
    static constexpr int kSymbolGap = 8;

    QLineEdit *_field;
    QLabel *_symbol;
};

// The stock, tax rate and threshold fields' filter: digits with at most one point and at most
// `decimals` digits after it (none: whole numbers only).
QValidator *decimalValidator(int decimals, QObject *parent);
// A numeric text of those fields; empty or a lone point is 0.
double decimalValue(const QString &text);

} // namespace corvanta
