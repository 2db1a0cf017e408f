/*
 * Shows one photo, whose state is held in two fields: a null image that is not broken is still
 * loading, a null image marked broken has failed, and any other image is ready. The constructor
 * decodes local bytes at once or starts a fetch that fills the fields later, and painting only
 * reads them.
 */
#include "features/support/widgets/support_attachment_image.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "features/support/widgets/support_image_loader.h"

#include <QPainter>
#include <QPainterPath>

namespace corvanta {

SupportAttachmentImage::SupportAttachmentImage(const SupportAttachment &attachment,
                                               SupportImageLoader *loader, Options options,
                                               QWidget *parent)
    : QWidget(parent)
    , _options(options)
    , _loader(loader)
{
    setObjectName(QStringLiteral("supportAttachmentImage"));
    // Bytes at hand win over the address. Empty bytes count as none, and with no loader either the
    // photo is broken from the start.
    if (attachment.bytes && !attachment.bytes->isEmpty()) {
        _image = decodeSupportPhoto(*attachment.bytes);
        _broken = _image.isNull();
    } else if (_loader) {
        fetch(attachment.url);
    } else {
        _broken = true;
    }
}

// The address is taken by value because the coroutine outlives the call. The widget may be
// destroyed during the load, hence the check before members are written.
QCoro::Task<> SupportAttachmentImage::fetch(QString address)
{
    QPointer self(this);
    const QImage loaded = co_await _loader->load(address);
    if (!self)
        co_return;
    _image = loaded;
    _broken = loaded.isNull();
    update();
}

void SupportAttachmentImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    QPainterPath clip;
    clip.addRoundedRect(area, _options.cornerRadius, _options.cornerRadius);
    if (_image.isNull()) {
        // Only cover mode paints a placeholder surface; contain leaves whatever lies behind
        // visible.
        if (_options.fit == Fit::cover)
            painter.fillPath(clip, QColor(AppColors::secondary));
        if (!_broken)
            return;
        painter.setFont(AppFonts::iconFont(_options.fallbackIconSize));
        painter.setPen(_options.fallbackColour.value_or(QColor(AppColors::muted)));
        painter.drawText(area, Qt::AlignCenter, QString(QChar(AppIcons::brokenImage)));
        return;
    }
    // For a 400x200 image in a 120x120 widget, cover scales to 240x120 and starts at x -60, with
    // the clip cutting off the sides. Contain scales to 120x60 and starts at y 30.
    const QSizeF imageSize = _image.size();
    QSizeF drawn =
        imageSize.scaled(area.size(), _options.fit == Fit::cover ? Qt::KeepAspectRatioByExpanding
                                                                 : Qt::KeepAspectRatio);
    const QRectF target(area.center().x() - drawn.width() / 2,
                        area.center().y() - drawn.height() / 2, drawn.width(), drawn.height());
    painter.setClipPath(clip);
    painter.drawImage(target, _image);
}

} // namespace corvanta
