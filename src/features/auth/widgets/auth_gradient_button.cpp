/*
 * Draws the button's content with child widgets in a layout instead of the button's own text and
 * icon, so a spinner can take the place of label and arrow. setState() swaps them and blocks
 * clicks while loading.
 */
#include "features/auth/widgets/auth_gradient_button.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/progress_ring.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace corvanta {

AuthGradientButton::AuthGradientButton(bool showArrow, QWidget *parent)
    : QPushButton(parent)
    , _label(new QLabel(this))
    , _arrow(new IconView(AppIcons::arrowForward, 18, QColor(AppColors::onPrimary), this))
    , _spinner(new ProgressRing(22, 2.5, QColor(AppColors::onPrimary), this))
{
    setProperty("authPrimary", true);
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    _label->setObjectName(QStringLiteral("authButtonLabel"));
    // Without this the children would take the mouse events and clicks on the label would miss the
    // button. The casts give the list a single element type.
    for (QWidget *part : {static_cast<QWidget *>(_label), static_cast<QWidget *>(_arrow),
                          static_cast<QWidget *>(_spinner)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    _arrow->setVisible(showArrow);
    _spinner->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(8);
    layout->addStretch();
    layout->addWidget(_label);
    layout->addWidget(_arrow);
    layout->addWidget(_spinner);
    layout->addStretch();
    // Being in the layout doubles as the record of whether the button has an arrow. setState()
    // looks there, so an arrow left out here is not shown after loading.
    if (!showArrow)
        layout->removeWidget(_arrow);
    pointArrow();
}

QString AuthGradientButton::label() const
{
    return _label->text();
}

void AuthGradientButton::setLabel(const QString &label)
{
    _label->setText(label.toUpper());
}

void AuthGradientButton::setState(bool loading, bool available)
{
    _loading = loading;
    _spinner->setVisible(loading);
    _label->setVisible(!loading);
    if (layout()->indexOf(_arrow) >= 0)
        _arrow->setVisible(!loading);
    setEnabled(!loading && available);
}

void AuthGradientButton::changeEvent(QEvent *event)
{
    // The glyph is chosen by hand, so it has to be chosen again when the direction flips.
    if (event->type() == QEvent::LayoutDirectionChange)
        pointArrow();
    QPushButton::changeEvent(event);
}

void AuthGradientButton::pointArrow()
{
    // The arrow points the way the text reads.
    _arrow->setGlyph(layoutDirection() == Qt::RightToLeft ? AppIcons::arrowBack
                                                          : AppIcons::arrowForward);
}

// The button's own text is empty, so the width has to come from the layout that holds the visible
// parts.
QSize AuthGradientButton::sizeHint() const
{
    return {layout()->sizeHint().width(), kHeight};
}

} // namespace corvanta
