#pragma once

#include "features/printers/widgets/laid_out_button.h"

class QLabel;

namespace corvanta {

class MiniTrack;

// A setting that is on or off: its title, a description under it and a switch at the end, tinted
// while on. The whole row is the switch: a tap anywhere on it, or the space key, flips it.
class ToggleRow : public LaidOutButton
{
    Q_OBJECT

public:
    ToggleRow(const QString &title, const QString &description, QWidget *parent = nullptr);

private:
    void showState(bool on);

    MiniTrack *_track;
};

} // namespace corvanta
