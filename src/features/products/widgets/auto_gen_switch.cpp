/*
 * Builds a checkable button from two child widgets and leaves the drawing to them. Qt's toggled
 * signal leads to showState, which copies the checked state to both, so a click and a setChecked
 * call end in the same look.
 */
#include "features/products/widgets/auto_gen_switch.h"

#include "core/theme/style_state.h"
#include "core/widgets/mini_track.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>

namespace corvanta {

AutoGenSwitch::AutoGenSwitch(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
    , _track(new MiniTrack(QSize(32, 18), 14))
    , _label(new QLabel(label.toUpper()))
{
    setCheckable(true);
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    _label->setProperty("autoGenLabel", true);
    _label->setTextFormat(Qt::PlainText);
    _label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(_track);
    row->addWidget(_label);
    connect(this, &QAbstractButton::toggled, this, &AutoGenSwitch::showState);
    // toggled fires on a change alone, so the first look has to be set by hand.
    showState();
}

void AutoGenSwitch::setLocked(bool locked)
{
    setEnabled(!locked);
    if (!locked) {
        // Qt deletes an effect when it is cleared or replaced, so repeated locking leaves one at
        // most.
        setGraphicsEffect(nullptr);
        return;
    }
    auto *faded = new QGraphicsOpacityEffect(this);
    faded->setOpacity(0.5);
    setGraphicsEffect(faded);
}

void AutoGenSwitch::paintEvent(QPaintEvent *)
{
    // The track and the label draw themselves.
}

void AutoGenSwitch::showState()
{
    _track->setOn(isChecked());
    setStyleState(_label, "on", isChecked());
}

} // namespace corvanta
