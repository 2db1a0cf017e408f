#pragma once

#include <QAbstractButton>

class QLabel;

namespace corvanta {

class MiniTrack;

// A setting that is on or off: its title, a description under it and a switch at the end, tinted
// while on. The whole row is the switch: a tap anywhere on it, or the space key, flips it.
class ToggleRow : public QAbstractButton
{
    Q_OBJECT

public:
    ToggleRow(const QString &title, const QString &description, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showState(bool on);

    MiniTrack *_track;
};

} // namespace corvanta
