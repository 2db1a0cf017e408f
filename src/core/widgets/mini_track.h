#pragma once

#include <QAbstractButton>
#include <QSize>
#include <QWidget>

namespace corvanta {

// The small on/off track of a switch: blue with the knob at the end when on, grey with the knob
// at the start when off. It only draws; the row that holds it takes the taps. Motion is off, so
// a change shows at once.
class MiniTrack : public QWidget
{
    Q_OBJECT

public:
    MiniTrack(QSize size, int knob, QWidget *parent = nullptr);

    bool isOn() const { return _on; }
    void setOn(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _knob;
    bool _on = false;
};

// A switch that is only its track: checkable, flipped by a tap or the space key, drawn by a
// `MiniTrack` of the given size.
class TrackSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    TrackSwitch(QSize size, int knob, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MiniTrack *_track;
};

} // namespace corvanta
