#pragma once

#include <QLineEdit>

namespace corvanta {

// A number input that refuses any edit leaving it not a plain non-negative number with at most
// `decimals` places: a pasted "1,5" or "-5" is refused whole rather than stripped to 15 or 5.
class DecimalField : public QLineEdit
{
    Q_OBJECT

public:
    DecimalField(int decimals, QWidget *parent = nullptr);
    // The typed number; 0 for an empty field.
    double value() const;
};

} // namespace corvanta
