#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QValidator;

namespace corvanta {

// How a numeric field takes an edit that would break its pattern: refused (the text stays as it
// was), or emptied (the field is cleared and reads as 0).
enum class PatternMiss { refuse, empty };

// A filter that holds a field's whole text to `pattern`, taking a miss as `miss` says.
QValidator *patternValidator(const QString &pattern, PatternMiss miss, QObject *parent);

// An amount of money with the currency symbol in front. Unsigned decimals with any number of
// decimals (a price per gram such as 0.015) are typed and kept as typed; an edit that would make
// the text anything else is refused or empties the field, as the owner asks. An empty field is 0.
class PriceInput : public QWidget
{
    Q_OBJECT
public:
    PriceInput(const QString &currencySymbol, double value, bool emphasized,
               PatternMiss miss = PatternMiss::refuse, QWidget *parent = nullptr);
    double value() const;
    // Whether the field holds an amount at all: a digit, not only an empty text or a point.
    bool hasAmount() const;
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

// The pattern of an unsigned decimal number: digits with at most one point.
inline const char *const kDecimalPattern = "^\\d*\\.?\\d*$";
// A quantity field's filter: digits with at most one point and at most `decimals` digits after
// it (none: whole numbers only).
QValidator *decimalValidator(int decimals, QObject *parent);
// A numeric text of those fields; empty or a lone point is 0.
double decimalValue(const QString &text);

} // namespace corvanta
