#pragma once

#include <QFrame>

class QLabel;

namespace corvanta {

// Shows a pad's typed text as its big figure: "0" while nothing is typed, in smaller type from
// seven characters on so that long amounts still fit.
void showTypedFigure(QLabel *figure, const QString &typed);

// The amount of an amount pad: the currency symbol followed by the typed text.
class NumpadAmountDisplay : public QFrame
{
    Q_OBJECT

public:
    explicit NumpadAmountDisplay(const QString &currencySymbol, QWidget *parent = nullptr);

    void setTyped(const QString &typed);

private:
    QLabel *_figure;
};

} // namespace corvanta
