#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>

class QNetworkAccessManager;

namespace corvanta {

// Fetches product pictures for thumbnails, one loader for the whole program so that every
// thumbnail shares its memory cache. Only http and https addresses are fetched; a download is
// bounded in time, bytes and pixels, and the picture's header is checked before it is decoded.
class ThumbnailLoader : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        std::chrono::milliseconds timeout{15000};
        qint64 maxBytes = 8 * 1024 * 1024;
        qint64 maxPixels = 4096LL * 4096LL;
        // Pictures are kept at most this wide and high: thumbnails are small.
        int keptSide = 512;
        qint64 cacheBytes = 48LL * 1024 * 1024;
    };

    explicit ThumbnailLoader(QNetworkAccessManager &network, QObject *parent = nullptr);
    ThumbnailLoader(QNetworkAccessManager &network, Limits limits, QObject *parent = nullptr);

    // The picture at the address, or a null image when it cannot be had for any reason.
    // Never throws.
    QCoro::Task<QImage> load(QString address);

    // The picture when it is already in memory.
    QImage cached(const QString &address) const;

private:
    QCoro::Task<QByteArray> download(QUrl url);
    QImage decode(QByteArray bytes) const;

    QNetworkAccessManager &_network;
    Limits _limits;
    QCache<QString, QImage> _cache;
};

} // namespace corvanta
