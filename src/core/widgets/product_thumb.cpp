#include "core/widgets/product_thumb.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/widgets/thumbnail_loader.h"

#include <QPainter>
#include <QPainterPath>

namespace corvanta {

namespace {

constexpr double kMutedSaturation = 0.3;
constexpr double kMutedOpacity = 0.7;

} // namespace

QImage desaturated(const QImage &picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pixel = line[x];
            const int grey = qGray(pixel);
            const auto toward = [grey](int channel) {
                return grey + int(std::lround((channel - grey) * kMutedSaturation));
            };
            line[x] = qRgba(toward(qRed(pixel)), toward(qGreen(pixel)), toward(qBlue(pixel)),
                            qAlpha(pixel));
        }
    }
    return out;
}

ProductThumb::ProductThumb(ThumbnailLoader *loader, Options options, QWidget *parent)
    : QWidget(parent)
    , _loader(loader)
    , _options(std::move(options))
{
    setObjectName(QStringLiteral("productThumb"));
    setFixedSize(sizeHint());
    const QString address = _options.imageUrl.value_or(QString()).trimmed();
    if (address.isEmpty() || !_loader)
        return;
    const QImage hit = _loader->cached(address);
    if (!hit.isNull()) {
        display(hit);
        return;
    }
    _shown = Shown::loading;
    fetch(address);
}

QCoro::Task<void> ProductThumb::fetch(QString address)
{
    QPointer self(this);
    QImage picture = co_await _loader->load(address);
    if (!self)
        co_return;
    display(std::move(picture));
    Q_EMIT settled();
}

void ProductThumb::display(QImage picture)
{
    if (picture.isNull()) {
        _shown = Shown::placeholder;
    } else {
        _shown = Shown::picture;
        _picture = _options.muted ? desaturated(picture) : std::move(picture);
    }
    update();
}

void ProductThumb::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (_options.muted)
        painter.setOpacity(kMutedOpacity);
    QPainterPath square;
    square.addRoundedRect(QRectF(rect()), _options.radius, _options.radius);
    painter.setClipPath(square);

    if (_shown == Shown::picture) {
        painter.fillRect(rect(), QColor(AppColors::secondary));
        // Cover: scaled to fill the square, the overflow cropped evenly.
        const QSize covered = _picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target(
            QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered);
        painter.drawImage(target, _picture);
        return;
    }
    if (_shown == Shown::loading) {
        painter.fillRect(rect(), QColor(AppColors::secondary));
        return;
    }
    QColor tint(AppColors::primary);
    tint.setAlphaF(0.10);
    painter.fillRect(rect(), tint);
    painter.setFont(AppFonts::iconFont(std::max(12, _options.size / 2)));
    painter.setPen(QColor(AppColors::primary));
    painter.drawText(rect(), Qt::AlignCenter, QString(QChar(AppIcons::inventory2)));
}

} // namespace corvanta
