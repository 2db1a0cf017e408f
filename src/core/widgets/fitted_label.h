#pragma once

#include <QFont>
#include <QLabel>

namespace corvanta {

// The font made smaller, a pixel at a time down to `smallest`, until the text fits the width.
QFont fittedFont(QFont font, const QString &text, int width, int smallest = 11);

// One line of plain text drawn in its own font, or smaller where that font would not fit the
// label's width: a figure stays whole instead of being cut.
class FittedLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace corvanta
