#pragma once

#include <QFont>
#include <QLabel>

namespace corvanta {

// The font made smaller, a pixel at a time down to `smallest`, until the text fits the width.
QFont fittedFont(QFont font, const QString &text, int width, int smallest = 11);

// One line of plain text drawn in its own font, or scaled down as a whole where that font would
// not fit the label's width (never up): a figure stays whole instead of being cut. The label
// gives way to its neighbours down to no width at all.
class FittedLabel : public QLabel
{
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;
    // The share of its own size at which the text is drawn: 1, or less where it is scaled down.
    qreal textScale() const;

    // Draws every figure as wide as the others, so that a total that changes keeps its place
    // and amounts line up. The toolkit cannot switch on a face's tabular figures and the heading
    // face's figures differ in width, so the text is then drawn in the text face, whose figures
    // share one width, at the label's own size and weight.
    void setTabularFigures(bool tabular);
    bool hasTabularFigures() const { return _tabular; }
    // The font the text is drawn in.
    QFont drawnFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _tabular = false;
};

} // namespace corvanta
