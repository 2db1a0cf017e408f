/*
 * Keeps the whole label apart from the shown one, and cuts the shown one anew whenever the label
 * is set or the button is resized.
 */
#include "core/widgets/eliding_button.h"

#include <QStyle>
#include <QStyleOptionButton>

namespace corvanta {

namespace {
// The space Qt's styles leave between a button's icon and its label.
constexpr int kIconGap = 4;
} // namespace

ElidingButton::ElidingButton(QWidget *parent)
    : QPushButton(parent)
{
    // With the width hint ignored, the text that fit() sets cannot change the width it was
    // measured for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidingButton::setFullText(const QString &text)
{
    _fullText = text;
    fit();
}

void ElidingButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    fit();
}

void ElidingButton::fit()
{
    QStyleOptionButton option;
    initStyleOption(&option);
    int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    // Contents 100 wide with an icon of 16 leave 100 - 16 - 4 = 80 for the label.
    if (!icon().isNull())
        room -= iconSize().width() + kIconGap;
    const QString shown = fontMetrics().elidedText(_fullText, Qt::ElideRight, room);
    setText(shown);
    setToolTip(shown == _fullText ? QString() : _fullText);
}

} // namespace corvanta
