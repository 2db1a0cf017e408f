#pragma once

#include "core/platform/camera/camera_frame_source.h"

#include <QToolButton>

namespace corvanta {

class Translator;

// The torch switch of the camera scanner: hidden while the camera has no torch, amber while it
// is on.
class TorchButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TorchButton(const Translator &translator, QWidget *parent = nullptr);

    void showState(TorchState state);
};

} // namespace corvanta
