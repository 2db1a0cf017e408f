/*
 * Builds the scanner view and carries events between the camera scanner and the widgets. Pictures
 * go straight to the preview; state changes go through followCamera, which picks the preview or
 * the error panel and sets aiming and torch. Detection reports pass the filter and leave as codes
 * through onDetect. The constructor lays out one of the modes first and only then connects signals
 * and applies inputs, because those steps use widgets the build methods create.
 */
#include "core/widgets/scanner/barcode_scanner_overlay.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/platform/camera/camera_scanner.h"
#include "core/platform/camera/camera_scanning.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/scanner/camera_error_panel.h"
#include "core/widgets/scanner/camera_preview.h"
#include "core/widgets/scanner/torch_button.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kCardMaxWidth = 448;
constexpr int kStripHeight = 200;
// Black at 45 %.
constexpr int kBackdropAlpha = 115;

// A missing camera service reaches the scanner as a source that reports unsupported, not as a null
// pointer, so the view needs no separate path for it.
std::unique_ptr<CameraFrameSource> openCamera(AppContext &app)
{
    if (!app.camera)
        return std::make_unique<UnavailableCamera>(CameraError::unsupported);
    return app.camera->openCamera(CameraScanning::Request{});
}

} // namespace

// The clock and the translator of the context are dereferenced unchecked, so both must be set;
// only the camera may be absent. The context is kept by reference and must outlive the view.
BarcodeScannerOverlay::BarcodeScannerOverlay(AppContext &app, Inputs inputs, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _inputs(std::move(inputs))
    , _scanner(std::make_unique<CameraScanner>(openCamera(app)))
    , _filter(*app.clock)
{
    setObjectName(QStringLiteral("barcodeScannerOverlay"));
    auto *column = new QVBoxLayout(this);
    if (_inputs.bare) {
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(buildCameraArea());
    } else {
        column->setContentsMargins(16, _inputs.fullScreen ? 24 : 16, 16, 24);
        column->addWidget(buildCard(), 0, Qt::AlignHCenter | Qt::AlignTop);
        // Takes the spare height, which holds the card at the top and pushes the large close
        // button, if there is one, to the bottom.
        column->addStretch(1);
        if (_inputs.fullScreen)
            column->addWidget(buildCloseButton(), 0, Qt::AlignHCenter);
    }
    connect(_scanner.get(), &CameraScanner::stateChanged, this,
            &BarcodeScannerOverlay::followCamera);
    connect(_scanner.get(), &CameraScanner::previewChanged, this,
            [this] { _preview->setPicture(_scanner->preview()); });
    connect(_scanner.get(), &CameraScanner::detected, this, &BarcodeScannerOverlay::handleDetect);
    // Passing the view its own inputs applies what the build methods leave out: the paused flag,
    // the enabled state of the close controls and the aim insets.
    setInputs(_inputs);
    // The starting state is read by hand, as the connection above only reports later changes.
    followCamera();
}

// Defined here, where CameraScanner is a complete type: the header merely declares it, and
// unique_ptr needs the full type to delete it.
BarcodeScannerOverlay::~BarcodeScannerOverlay() = default;

void BarcodeScannerOverlay::setInputs(Inputs inputs)
{
    _filter.setPaused(inputs.paused);
    // The layout was built for these two values, so they overwrite the incoming ones. Otherwise
    // paintEvent could paint the backdrop behind a bare layout.
    inputs.fullScreen = _inputs.fullScreen;
    inputs.bare = _inputs.bare;
    _inputs = std::move(inputs);
    // Empty in bare mode; card mode adds the header button, and full screen the large one as well.
    for (QWidget *control : std::as_const(_closeControls))
        control->setEnabled(bool(_inputs.onClose));
    _preview->setAimInsets(_inputs.aimInsets);
}

QWidget *BarcodeScannerOverlay::buildCard()
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("scannerCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setMaximumWidth(kCardMaxWidth);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildCardHeader());
    QWidget *strip = buildCameraArea();
    // The fixed height belongs to the card alone; in bare mode the same camera area is free to
    // fill the view.
    strip->setFixedHeight(kStripHeight);
    column->addWidget(strip);
    QLabel *footer = plainLabel(_app.translator->tr(QStringLiteral("scan.footer")).toUpper(),
                                QStringLiteral("scannerFooter"));
    footer->setAlignment(Qt::AlignCenter);
    footer->setWordWrap(true);
    column->addWidget(footer);
    return card;
}

QWidget *BarcodeScannerOverlay::buildCardHeader()
{
    const Translator &translator = *_app.translator;
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(10);
    auto *icon = new IconView(AppIcons::qrCodeScanner, 20, QColor(AppColors::Scanner::mark));
    icon->setBadge({withAlpha(QColor(AppColors::primary), 90), 36, 10});
    row->addWidget(icon);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(plainLabel(translator.tr(QStringLiteral("scan.title")).toUpper(),
                                 QStringLiteral("scannerTitle")));
    titles->addWidget(plainLabel(translator.tr(QStringLiteral("scan.statusReady")).toUpper(),
                                 QStringLiteral("scannerStatus")));
    row->addLayout(titles, 1);
    row->addWidget(plainLabel(translator.tr(QStringLiteral("scan.active")).toUpper(),
                              QStringLiteral("scannerActivePill")));
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("scannerClose"));
    close->setToolTip(translator.tr(QStringLiteral("common.close")));
    close->setAccessibleName(close->toolTip());
    close->setIcon(IconView::toIcon(AppIcons::close, 20, QColor(AppColors::Scanner::mark)));
    close->setFixedSize(36, 36);
    connect(close, &QToolButton::clicked, this, &BarcodeScannerOverlay::close);
    _closeControls.append(close);
    row->addWidget(close);
    return header;
}

// Creates _preview, _errorPanel, _cameraStack and _torch, which are null until then. Each mode
// calls it exactly once during construction, and the other methods rely on that.
QWidget *BarcodeScannerOverlay::buildCameraArea()
{
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("scannerCameraArea"));
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *stackHost = new QWidget;
    _cameraStack = new QStackedLayout(stackHost);
    _preview =
        new CameraPreview(_inputs.bare ? CameraPreview::Look::bare : CameraPreview::Look::strip);
    _errorPanel = new CameraErrorPanel(*_app.translator, [this] { _scanner->restart(); });
    _cameraStack->addWidget(_preview);
    _cameraStack->addWidget(_errorPanel);
    grid->addWidget(stackHost, 0, 0);
    _torch = new TorchButton(*_app.translator);
    connect(_torch, &QToolButton::clicked, this, [this] { _scanner->toggleTorch(); });
    auto *torchRow = new QHBoxLayout;
    torchRow->setContentsMargins(12, 12, 12, 12);
    torchRow->addStretch(1);
    torchRow->addWidget(_torch);
    // Shares cell 0, 0 with the camera stack, so the torch button lies over the picture; being
    // added later puts it on top.
    grid->addLayout(torchRow, 0, 0, _inputs.bare ? Qt::AlignBottom : Qt::AlignVCenter);
    return area;
}

QWidget *BarcodeScannerOverlay::buildCloseButton()
{
    auto *button = new QPushButton(_app.translator->tr(QStringLiteral("common.close")).toUpper());
    button->setObjectName(QStringLiteral("scannerBigClose"));
    button->setIcon(IconView::toIcon(AppIcons::close, 20, QColor(AppColors::text)));
    button->setMinimumHeight(52);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, &BarcodeScannerOverlay::close);
    _closeControls.append(button);
    return button;
}

// Works from the scanner's present state and not from what changed, so repeated calls do no harm.
// An error turns aiming off and makes the torch unavailable whatever the scanner says of it. A
// camera that has no error but is not running shows the preview without aiming.
void BarcodeScannerOverlay::followCamera()
{
    const CameraError error = _scanner->error();
    if (error != CameraError::none) {
        _errorPanel->showError(error);
        _cameraStack->setCurrentWidget(_errorPanel);
    } else {
        _cameraStack->setCurrentWidget(_preview);
    }
    _preview->setAiming(_scanner->isRunning() && error == CameraError::none);
    _torch->showState(error == CameraError::none ? _scanner->torch() : TorchState::unavailable);
}

void BarcodeScannerOverlay::handleDetect(const QList<SeenBarcode> &report)
{
    // The filter runs before the callback is checked, so a code that finds no onDetect still
    // starts the repeat gaps.
    const std::optional<QString> code = _filter.accept(report);
    if (!code || !_inputs.onDetect)
        return;
    // The owner may delete the view in answer: nothing of it is touched afterwards.
    const auto onDetect = _inputs.onDetect;
    onDetect(*code);
}

void BarcodeScannerOverlay::close()
{
    if (!_inputs.onClose)
        return;
    // Called through a copy, as in handleDetect: if the owner deletes the view in answer, the
    // function inside _inputs would be destroyed while it runs.
    const auto onClose = _inputs.onClose;
    onClose();
}

void BarcodeScannerOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // exchange returns the old value: false on the first show, which starts the camera, and true
    // on later shows, which leave it alone.
    if (!std::exchange(_started, true))
        _scanner->start();
}

void BarcodeScannerOverlay::paintEvent(QPaintEvent *)
{
    if (!_inputs.bare)
        QPainter(this).fillRect(rect(),
                                withAlpha(QColor(AppColors::Scanner::ground), kBackdropAlpha));
}

void BarcodeScannerOverlay::mousePressEvent(QMouseEvent *event)
{
    // The backdrop keeps touches from the screen below and does nothing with them.
    event->accept();
}

} // namespace corvanta
