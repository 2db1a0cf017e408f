#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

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

} // namespace corvanta
