#pragma once

#include <QAbstractButton>

class QLabel;

namespace corvanta {

class MiniTrack;

// The barcode's "generate it for me" switch: a small track and its upper-cased label, blue when
// on. A tap anywhere on it flips it. Locked, it takes no taps and stands faded.
class AutoGenSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AutoGenSwitch(const QString &label, QWidget *parent = nullptr);

    void setLocked(bool locked);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showState();

    MiniTrack *_track;
    QLabel *_label;
};

} // namespace corvanta
