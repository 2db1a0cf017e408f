#pragma once

#include <QCache>
#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPromise>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace corvanta {

// Fetches product pictures for thumbnails, one loader for the whole program so that every
// thumbnail shares its memory cache: an address is downloaded once while its picture is kept,
// and thumbnails that ask for it while it is on its way wait for that one download. Only http
// and https addresses are fetched; a download is bounded in time, bytes and pixels, and the
// picture's header is checked before it is decoded.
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
        std::chrono::milliseconds failureMemory{std::chrono::minutes(5)};
    };

    explicit ThumbnailLoader(QNetworkAccessManager &network, QObject *parent = nullptr);
    ThumbnailLoader(QNetworkAccessManager &network, Limits limits, QObject *parent = nullptr);
    ~ThumbnailLoader() override;

    // The picture at the address, or a null image when it cannot be had for any reason.
    // Never throws.
    QCoro::Task<QImage> load(QString address);

    // The picture when it is already in memory.
    QImage cached(const QString &address) const;
    // True for a short while after a download gave no picture: the address is not asked for
    // again meanwhile, so that a broken picture on a list that redraws often costs one request.
    bool hasFailed(const QString &address) const;
    // Starts the download when the picture is neither kept, on its way nor failed; `landed`
    // tells when it ends. For views that paint their items rather than hold a thumbnail.
    void prefetch(const QString &address);

Q_SIGNALS:
    // A download has ended: its picture, or a null image.
    void landed(const QString &address, const QImage &picture);

private:
    QCoro::Task<QImage> fetch(QString address);
    QCoro::Task<QByteArray> download(QUrl url);
    QImage decode(QByteArray bytes) const;

    QNetworkAccessManager &_network;
    Limits _limits;
    QCache<QString, QImage> _cache;
    // When each recent failure may be tried again.
    QCache<QString, QDeadlineTimer> _failures{512};
    // The downloads under way, which later thumbnails of the same address wait for.
    QHash<QString, std::shared_ptr<QPromise<QImage>>> _inFlight;
};

} // namespace corvanta
