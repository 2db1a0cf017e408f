#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPainter;

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ThumbnailLoader;

// A product's picture in a square, cropped to cover it, or a placeholder when there is no picture
// or it cannot be had. A failed picture never shows an error of its own.
class ProductThumb : public QWidget
{
    Q_OBJECT
public:
    enum class Shown { loading, placeholder, picture };

    struct Options
    {
        std::optional<QString> imageUrl;
        int size = 48;
        int radius = 10;
        // Faded: saturation cut to 30 % and drawn at 70 % opacity.
        bool muted = false;
    };

    // Without a loader only the placeholder shows.
    ProductThumb(ThumbnailLoader *loader, Options options, QWidget *parent = nullptr);

    Shown shown() const { return _shown; }

    QSize sizeHint() const override { return {_options.size, _options.size}; }

Q_SIGNALS:
    // The picture or the placeholder has replaced the loading ground.
    void settled();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> fetch(QString address);
    void display(QImage picture);

    QPointer<ThumbnailLoader> _loader;
    Options _options;
    Shown _shown = Shown::placeholder;
    QImage _picture;
};

// The same picture with its saturation cut to 30 %.
QImage desaturated(const QImage &picture);

// Paints a thumbnail into `square` as ProductThumb shows it: the picture cropped to cover the
// square, the grey ground while it loads, or the placeholder.
void paintProductThumb(QPainter &painter, const QRect &square, int radius, bool muted,
                       ProductThumb::Shown shown, const QImage &picture = {});

// Product pictures for views that paint their items instead of holding thumbnails: paints what
// the shared loader has, asks it for what it has not, and repaints `view` (and the item views
// inside it) when a picture lands.
class PaintedThumbs : public QObject
{
    Q_OBJECT
public:
    // Without a loader every thumbnail is the placeholder.
    PaintedThumbs(ThumbnailLoader *loader, QWidget *view);

    void paint(QPainter &painter, const QRect &square, int radius,
               const std::optional<QString> &imageUrl, bool muted) const;

private:
    QPointer<ThumbnailLoader> _loader;
};

} // namespace corvanta
