#pragma once

#include "core/widgets/scanner/detection_filter.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedLayout;
class QToolButton;

namespace corvanta {

class CameraErrorPanel;
class CameraPreview;
class CameraScanner;
class TorchButton;
struct AppContext;

// The one camera barcode scanner view. It owns a camera scanner for the seven product-code
// formats, keeps one code of each detection and drops repeats, and hands accepted codes to its
// owner. Card mode: a dark card near the top over a dimmed backdrop that keeps touches from the
// screen below. Bare mode: the camera alone filling its space, with an aiming window. The camera
// starts when the view is first shown and is released when the view is deleted; the view never
// closes itself.
class BarcodeScannerOverlay : public QWidget
{
    Q_OBJECT

public:
    struct Inputs
    {
        // Each accepted code, exactly as read, on the UI thread.
        std::function<void(const QString &code)> onDetect;
        // The close controls of card mode; without it they are disabled.
        std::function<void()> onClose;
        bool paused = false;
        // Card mode covering the whole screen, with a large close button at the bottom.
        bool fullScreen = false;
        bool bare = false;
        // The part of the bare view kept free of the aiming window.
        QMargins aimInsets;
    };

    // `fullScreen` and `bare` are read here only; later inputs change the rest.
    BarcodeScannerOverlay(AppContext &app, Inputs inputs, QWidget *parent = nullptr);
    ~BarcodeScannerOverlay() override;

    void setInputs(Inputs inputs);

    CameraScanner &scanner() const { return *_scanner; }
    CameraPreview *preview() const { return _preview; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *buildCard();
    QWidget *buildCardHeader();
    QWidget *buildCameraArea();
    QWidget *buildCloseButton();
    void followCamera();
    void handleDetect(const QList<SeenBarcode> &report);
    void close();

    AppContext &_app;
    Inputs _inputs;
    std::unique_ptr<CameraScanner> _scanner;
    DetectionFilter _filter;
    bool _started = false;

    CameraPreview *_preview = nullptr;
    CameraErrorPanel *_errorPanel = nullptr;
    QStackedLayout *_cameraStack = nullptr;
    TorchButton *_torch = nullptr;
    QList<QWidget *> _closeControls;
};

} // namespace corvanta
