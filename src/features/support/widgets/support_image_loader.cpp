/*
 * Downloads support photos through one ThumbnailLoader and decodes photos held in memory, both
 * under the figures in limits(). load refuses an address before any request goes out, then counts
 * itself in _running while it waits; retire uses that count to schedule the deletion at once or
 * leave it to the last load.
 */
#include "features/support/widgets/support_image_loader.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>

namespace corvanta {

SupportImageLoader::SupportImageLoader(QUrl backendBase, QObject *parent)
    : QObject(parent)
    , _backendBase(std::move(backendBase))
    , _pictures(_network, limits())
{}

void SupportImageLoader::retire()
{
    setParent(nullptr);
    _retired = true;
    if (_running == 0)
        deleteLater();
}

ThumbnailLoader::Limits SupportImageLoader::limits()
{
    ThumbnailLoader::Limits limits;
    limits.timeout = std::chrono::seconds(20);
    limits.maxBytes = 8LL * 1024 * 1024;
    limits.maxPixels = 4096LL * 4096LL;
    // Big enough for the full-window viewer.
    limits.keptSide = 1600;
    limits.cacheBytes = 32LL * 1024 * 1024;
    // A photo that did not come is asked for again as soon as the thread shows it again.
    limits.failureMemory = {};
    return limits;
}

bool SupportImageLoader::isAllowedAddress(const QUrl &address, const QUrl &backendBase)
{
    if (!address.isValid() || address.host().isEmpty() || !address.userInfo().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    // A port left out reads as -1, so it matches only a backend address that leaves it out too.
    return scheme == backendBase.scheme().toLower() &&
           address.host().compare(backendBase.host(), Qt::CaseInsensitive) == 0 &&
           address.port(-1) == backendBase.port(-1);
}

QCoro::Task<QImage> SupportImageLoader::load(QString address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!isAllowedAddress(url, _backendBase))
        co_return QImage();
    QPointer self(this);
    ++_running;
    QImage image = co_await _pictures.load(address);
    // self comes first: the counter of a destroyed loader must not be touched.
    if (self && --_running == 0 && _retired)
        deleteLater();
    co_return image;
}

QImage decodeSupportPhoto(QByteArray bytes)
{
    const ThumbnailLoader::Limits limits = SupportImageLoader::limits();
    if (bytes.size() > limits.maxBytes)
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The limit is in megabytes: 4096 x 4096 pixels at 4 bytes make 64, and one more gives 65.
    reader.setAllocationLimit(int((limits.maxPixels * 4) / (1024 * 1024)) + 1);
    // The size is asked for before the pixels are decoded, so an oversized picture is refused
    // early.
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > limits.maxPixels)
        return QImage();
    return reader.read();
}

} // namespace corvanta
