#pragma once

#include "core/platform/camera/camera_frame_source.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace corvanta {

class ElidedLabel;
class IconView;
class Translator;

// What stands in place of the camera picture while the camera reports an error: an icon, a title
// and a detail chosen by the kind of error, and a button that restarts the camera.
class CameraErrorPanel : public QWidget
{
    Q_OBJECT

public:
    CameraErrorPanel(const Translator &translator, std::function<void()> onReset,
                     QWidget *parent = nullptr);

    void showError(CameraError error);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Translator &_translator;
    IconView *_icon;
    QLabel *_title;
    ElidedLabel *_detail;
    QPushButton *_reset;
};

} // namespace corvanta
