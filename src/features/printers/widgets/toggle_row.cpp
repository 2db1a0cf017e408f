/*
 * Builds a checkable button out of two labels and a switch track. The button's own checked state
 * is the single source of truth: its toggled signal drives the track and the style state, so taps,
 * keys and setChecked() calls all end in the same place.
 */
#include "features/printers/widgets/toggle_row.h"

#include "core/theme/style_state.h"
#include "core/widgets/mini_track.h"

#include <QHBoxLayout>
#include <QLabel>

namespace corvanta {

ToggleRow::ToggleRow(const QString &title, const QString &description, QWidget *parent)
    : LaidOutButton(parent)
    , _track(new MiniTrack(QSize(40, 22), 18, this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    // The visible title is the label below; the button's text gives assistive tools a name for the
    // row.
    setText(title);
    setAccessibleDescription(description);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("toggleRowTitle"));
    titleLabel->setWordWrap(true);
    auto *descriptionLabel = new QLabel(description, this);
    descriptionLabel->setObjectName(QStringLiteral("toggleRowDescription"));
    descriptionLabel->setWordWrap(true);
    // The texts only show; every tap on the row reaches the row.
    for (QLabel *label : {titleLabel, descriptionLabel})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(titleLabel);
    texts->addWidget(descriptionLabel);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addLayout(texts, 1);
    row->addWidget(_track, 0, Qt::AlignVCenter);
    connect(this, &QAbstractButton::toggled, this, &ToggleRow::showState);
    // A new button is unchecked without having sent toggled, so the off look is set by hand.
    showState(false);
}

void ToggleRow::showState(bool on)
{
    _track->setOn(on);
    setStyleState(this, "on", on);
}

} // namespace corvanta
