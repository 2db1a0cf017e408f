/*
 * Lays a message's photos out as tiles and, on a click, covers the window with a viewer for that
 * photo. The viewer keeps a zoom factor and a pan offset, and place turns them into the picture's
 * geometry; wheel, drag and window resize each end in a call to it. Tile clicks use the loader and
 * the translator long after construction, so both must outlive the gallery.
 */
#include "features/support/widgets/support_attachment_gallery.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_view.h"
#include "features/support/widgets/support_attachment_image.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kTile = 120;
constexpr int kViewerMargin = 24;
constexpr double kBackdropOpacity = 0.85;
constexpr double kMaxZoom = 5.0;

} // namespace

// A missing or non-positive dimension gives a square tile, which also avoids dividing by zero. The
// aspect ratio is held between 0.5 and 2: 1600x1200 gives 120x90, 3000x500 gives 120x60 instead of
// 120x20, and 400x1000 gives 60x120.
QSize supportGalleryTileSize(const SupportAttachment &attachment)
{
    const qint64 w = attachment.width.value_or(0);
    const qint64 h = attachment.height.value_or(0);
    if (w < 1 || h < 1)
        return {kTile, kTile};
    const double aspect = double(w) / double(h);
    if (aspect >= 1)
        return {kTile, int(std::lround(kTile / std::min(aspect, 2.0)))};
    return {int(std::lround(kTile * std::max(aspect, 0.5))), kTile};
}

SupportAttachmentGallery::SupportAttachmentGallery(const QList<SupportAttachment> &attachments,
                                                   SupportImageLoader *loader,
                                                   const Translator &translator, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("supportAttachmentGallery"));
    auto *flow = new FlowLayout(this, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const SupportAttachment &attachment : attachments) {
        auto *tile = new QPushButton;
        tile->setObjectName(QStringLiteral("supportPhotoTile"));
        tile->setAccessibleName(translator.tr(QStringLiteral("support.photo")));
        tile->setCursor(Qt::PointingHandCursor);
        tile->setFixedSize(supportGalleryTileSize(attachment));
        auto *fill = new QVBoxLayout(tile);
        fill->setContentsMargins(0, 0, 0, 0);
        auto *image = new SupportAttachmentImage(attachment, loader, {});
        // Lets clicks on the picture reach the button beneath it.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        fill->addWidget(image);
        // The attachment is copied into the handler, since the caller's list may be gone by then.
        // The viewer needs no owner here: the window is its parent and it deletes itself on close.
        connect(tile, &QPushButton::clicked, this, [this, attachment, loader, &translator] {
            new SupportPhotoViewer(this, attachment, loader, translator);
        });
        flow->addWidget(tile);
    }
}

// The parent is the top-level window and not the gallery, so the viewer can cover everything and
// is not clipped to the thread.
SupportPhotoViewer::SupportPhotoViewer(QWidget *context, const SupportAttachment &attachment,
                                       SupportImageLoader *loader, const Translator &translator)
    : QWidget(context->window())
{
    setObjectName(QStringLiteral("supportPhotoViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Key events go to the focused widget, so the viewer must accept focus for Escape to work.
    setFocusPolicy(Qt::StrongFocus);
    _picture = new SupportAttachmentImage(attachment, loader,
                                          {.fit = SupportAttachmentImage::Fit::contain,
                                           .fallbackIconSize = 32,
                                           .fallbackColour = QColor(AppColors::faint),
                                           .cornerRadius = 0},
                                          this);
    // Wheel and drag over the picture then arrive at the viewer, which handles them.
    _picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("supportPhotoViewerClose"));
    close->setToolTip(translator.tr(QStringLiteral("common.close")));
    close->setAccessibleName(close->toolTip());
    close->setIcon(IconView::toIcon(AppIcons::close, 24, QColor(AppColors::onPrimary)));
    close->setFixedSize(44, 44);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    _close = close;
    // No layout sizes the viewer, so it watches its parent to follow window resizes.
    parentWidget()->installEventFilter(this);
    place();
    show();
    raise();
    setFocus();
}

// Only observes: the event is passed on, so the window still handles its own resize.
bool SupportPhotoViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

// Recomputes all geometry from the window, `_zoom` and `_pan`; `_picture` and `_close` must exist.
// In a 1048x848 window the area is 1000x800, and a zoom of 1.25 makes the picture 1250x1000,
// centred on the area and then shifted by the pan.
void SupportPhotoViewer::place()
{
    setGeometry(parentWidget()->rect());
    const QRect area =
        rect().adjusted(kViewerMargin, kViewerMargin, -kViewerMargin, -kViewerMargin);
    const QSize size(int(area.width() * _zoom), int(area.height() * _zoom));
    _picture->setGeometry(
        QRect(area.center() - QPoint(size.width() / 2, size.height() / 2) + _pan, size));
    _close->move(width() - _close->width() - 12, 12);
    // A zoomed picture can reach under the button, so the button is kept on top.
    _close->raise();
}

void SupportPhotoViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor veil(Qt::black);
    veil.setAlphaF(kBackdropOpacity);
    painter.fillRect(rect(), veil);
}

void SupportPhotoViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SupportPhotoViewer::wheelEvent(QWheelEvent *event)
{
    // The factors are reciprocal, so one step in and one step out cancel. From 1.0, seven steps in
    // give about 4.77 and the eighth stops at 5.
    const double step = event->angleDelta().y() > 0 ? 1.25 : 0.8;
    _zoom = std::clamp(_zoom * step, 1.0, kMaxZoom);
    // The clamp returns exactly 1.0 at its lower end, so comparing for equality works. Dropping
    // the pan centres the fitted picture again.
    if (_zoom == 1.0)
        _pan = {};
    place();
}

void SupportPhotoViewer::mousePressEvent(QMouseEvent *event)
{
    _dragFrom = event->position().toPoint();
}

// Pans only while zoomed in. Each move adds just the distance since the last one: a press at x 10
// followed by moves to 15 and 25 adds 5 and then 10.
void SupportPhotoViewer::mouseMoveEvent(QMouseEvent *event)
{
    if (_zoom <= 1.0)
        return;
    const QPoint at = event->position().toPoint();
    _pan += at - _dragFrom;
    _dragFrom = at;
    place();
}

} // namespace corvanta
