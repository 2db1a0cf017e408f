/*
 * Shows product pictures in two ways that share one painting function. ProductThumb is a widget
 * that takes a cached picture at once or awaits the loader, keeps the result and paints from it.
 * PaintedThumbs keeps no pictures: each paint asks the loader again, and the loader's landed
 * signal brings the repaint that shows a new arrival. In both, a blank address or an absent loader
 * ends in the placeholder.
 */
#include "core/widgets/product_thumb.h"

#include "core/network/thumbnail_loader.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QPainterPath>

namespace corvanta {

namespace {

constexpr double kMutedSaturation = 0.3;
constexpr double kMutedOpacity = 0.7;

} // namespace

// Each channel keeps 30 % of its distance from the pixel's grey: with grey 100, a channel of 200
// becomes 130 and one of 50 becomes 85. The results lie between grey and the old value, so they
// cannot leave the range 0 to 255. Alpha is kept.
QImage desaturated(const QImage &picture)
{
    // In this format a scan line can be read as an array of QRgb. Writing goes through the
    // non-const scanLine(), which detaches the copy, so the caller's picture stays as it was.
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
    // A cached picture is shown without settled(), which comes only after a fetch; nobody could be
    // connected yet during construction anyway.
    const QImage hit = _loader->cached(address);
    if (!hit.isNull()) {
        display(hit);
        return;
    }
    _shown = Shown::loading;
    fetch(address);
}

// The address is taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first suspension.
QCoro::Task<void> ProductThumb::fetch(QString address)
{
    // The widget may be deleted while the load is pending, so the pointer is checked before any
    // member is touched again.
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
        // The fading of colours is done once here; painting then only adds the opacity.
        _picture = _options.muted ? desaturated(picture) : std::move(picture);
    }
    update();
}

void ProductThumb::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintProductThumb(painter, rect(), _options.radius, _options.muted, _shown, _picture);
}

void paintProductThumb(QPainter &painter, const QRect &square, int radius, bool muted,
                       ProductThumb::Shown shown, const QImage &picture)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Multiplied into the current opacity, so a painter that is already translucent stays so.
    if (muted)
        painter.setOpacity(painter.opacity() * kMutedOpacity);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(square), radius, radius);
    // Intersecting keeps the clip the caller has set, such as the exposed part of a view.
    painter.setClipPath(rounded, Qt::IntersectClip);

    if (shown == ProductThumb::Shown::picture && !picture.isNull()) {
        // The ground shows through where the picture is transparent.
        painter.fillRect(square, QColor(AppColors::secondary));
        // Cover: scaled to fill the square, the overflow cropped evenly.
        const QSize covered = picture.size().scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        // A picture of 200 by 100 in a square of 48 is scaled to 96 by 48, and the clip cuts off
        // what sticks out at the sides.
        const QRect target(square.center() - QPoint(covered.width() / 2, covered.height() / 2),
                           covered);
        painter.drawImage(target, picture);
    } else if (shown == ProductThumb::Shown::loading) {
        painter.fillRect(square, QColor(AppColors::secondary));
    } else {
        // A null picture ends here too, even when the state says picture.
        QColor tint(AppColors::primary);
        tint.setAlphaF(0.10);
        painter.fillRect(square, tint);
        // The glyph takes half the square but at least 12: 24 in a square of 48, 12 in one of 20.
        painter.setFont(AppFonts::iconFont(std::max(12, square.width() / 2)));
        painter.setPen(QColor(AppColors::primary));
        painter.drawText(square, Qt::AlignCenter, QString(QChar(AppIcons::inventory2)));
    }
    painter.restore();
}

PaintedThumbs::PaintedThumbs(ThumbnailLoader *loader, QWidget *view)
    : QObject(view)
    , _loader(loader)
{
    if (_loader) {
        QPointer<QWidget> repainted(view);
        connect(_loader, &ThumbnailLoader::landed, this, [repainted] {
            if (!repainted)
                return;
            repainted->update();
            // Item views paint into their viewports, which a parent's repaint may leave alone.
            for (QAbstractScrollArea *area : repainted->findChildren<QAbstractScrollArea *>())
                area->viewport()->update();
        });
    }
}

void PaintedThumbs::paint(QPainter &painter, const QRect &square, int radius,
                          const std::optional<QString> &imageUrl, bool muted) const
{
    const QString address = imageUrl.value_or(QString()).trimmed();
    if (address.isEmpty() || !_loader) {
        paintProductThumb(painter, square, radius, muted, ProductThumb::Shown::placeholder);
        return;
    }
    if (const QImage picture = _loader->cached(address); !picture.isNull()) {
        // Faded pictures are cut down to the square first: a list fades only what it shows.
        const QImage shown = muted ? desaturated(picture.scaled(
                                         square.size() * painter.device()->devicePixelRatio(),
                                         Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation))
                                   : picture;
        paintProductThumb(painter, square, radius, muted, ProductThumb::Shown::picture, shown);
        return;
    }
    // Checked before prefetch(), so that repaints do not keep asking for an address that has
    // failed.
    if (_loader->hasFailed(address)) {
        paintProductThumb(painter, square, radius, muted, ProductThumb::Shown::placeholder);
        return;
    }
    // Painting does not wait for the picture: the ground is drawn now, and landed triggers the
    // next paint.
    _loader->prefetch(address);
    paintProductThumb(painter, square, radius, muted, ProductThumb::Shown::loading);
}

} // namespace corvanta
