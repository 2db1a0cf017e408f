/*
 * Turns a picture address into a small decoded image. A call to load tries the memory cache, then
 * the remembered failures, then a download already under way, and only then runs fetch, which
 * checks the address, downloads the bytes and decodes them. Each stage reports trouble as an empty
 * result, which load records as a failure. The loader may be destroyed while these coroutines are
 * suspended, so they check a QPointer before they touch its members again.
 */
#include "core/network/thumbnail_loader.h"

#include "core/observability/error_reporter.h"
#include "core/platform/delete_later.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

#include <QCoroFuture>
#include <QCoroNetworkReply>

#include <memory>

namespace corvanta {

namespace {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Costs are bytes because the cache's limit is cacheBytes. A 512x256 picture at 4 bytes a pixel
// costs 524288, so 96 of them fill the default 48 MiB.
qint64 costOf(const QImage &image)
{
    return std::max<qint64>(1, image.sizeInBytes());
}

} // namespace

ThumbnailLoader::ThumbnailLoader(QNetworkAccessManager &network, QObject *parent)
    : ThumbnailLoader(network, Limits(), parent)
{}

ThumbnailLoader::ThumbnailLoader(QNetworkAccessManager &network, Limits limits, QObject *parent)
    : QObject(parent)
    , _network(network)
    , _limits(limits)
    , _cache(limits.cacheBytes)
{}

// The cache keeps ownership of its object and may evict it at a later insert, so callers get a
// QImage of their own.
QImage ThumbnailLoader::cached(const QString &address) const
{
    const QImage *image = _cache.object(address);
    return image ? *image : QImage();
}

ThumbnailLoader::~ThumbnailLoader()
{
    // Every thumbnail still waiting hears of a missing picture.
    const auto waiting = std::exchange(_inFlight, {});
    for (const std::shared_ptr<QPromise<QImage>> &promise : waiting) {
        promise->addResult(QImage());
        promise->finish();
    }
}

bool ThumbnailLoader::hasFailed(const QString &address) const
{
    // An expired entry may stay in the cache, so finding one is not enough: its deadline decides.
    const QDeadlineTimer *retry = _failures.object(address);
    return retry && !retry->hasExpired();
}

void ThumbnailLoader::prefetch(const QString &address)
{
    if (_cache.contains(address) || _inFlight.contains(address) || hasFailed(address))
        return;
    // The task is dropped on purpose: a QCoro task starts at once and runs on without its handle.
    load(address);
}

QCoro::Task<QImage> ThumbnailLoader::load(QString address)
{
    if (QImage hit = cached(address); !hit.isNull())
        co_return hit;
    if (hasFailed(address))
        co_return QImage();
    if (const auto running = _inFlight.constFind(address); running != _inFlight.constEnd()) {
        // The future is copied out before the wait, as the map entry may be gone by the time the
        // coroutine resumes.
        QFuture<QImage> shared = (*running)->future();
        co_await shared;
        co_return shared.resultCount() > 0 ? shared.result() : QImage();
    }
    const auto promise = std::make_shared<QPromise<QImage>>();
    promise->start();
    // Registered before the first suspension, so that a second request for the address joins this
    // download.
    _inFlight.insert(address, promise);
    QPointer self(this);
    QImage image = co_await fetch(address);
    // The destructor has already answered the waiters, and no member may be used any more.
    if (!self)
        co_return image;
    // The outcome is stored before anyone is told, so a slot on `landed` that calls cached or
    // hasFailed sees the final state.
    _inFlight.remove(address);
    if (image.isNull())
        _failures.insert(address, new QDeadlineTimer(_limits.failureMemory));
    else
        _cache.insert(address, new QImage(image), costOf(image));
    promise->addResult(image);
    promise->finish();
    Q_EMIT landed(address, image);
    co_return image;
}

QCoro::Task<QImage> ThumbnailLoader::fetch(QString address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url))
        co_return QImage();
    QPointer self(this);
    QByteArray bytes;
    try {
        bytes = co_await download(url);
    } catch (...) {
        // Only exceptions are logged; an error status or an oversized body comes back as empty
        // bytes.
        ErrorReporter::report(std::current_exception(), QStringLiteral("ThumbnailLoader.load"));
        co_return QImage();
    }
    // decode reads _limits, so the loader must still exist here.
    if (!self || bytes.isEmpty())
        co_return QImage();
    co_return decode(std::move(bytes));
}

QCoro::Task<QByteArray> ThumbnailLoader::download(QUrl url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(_limits.timeout.count()));
    // Redirects may not leave https for http, nor go anywhere but http and https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(_network.get(request));
    // Copied because the loader may be gone when the wait ends, and the size check below still
    // needs it.
    const qint64 maxBytes = _limits.maxBytes;
    QNetworkReply *raw = reply.get();
    bool tooLarge = false;
    // A picture that announces or delivers more than the cap is dropped on the way.
    const QMetaObject::Connection watch =
        QObject::connect(raw, &QNetworkReply::downloadProgress, raw,
                         [raw, maxBytes, &tooLarge](qint64 received, qint64 total) {
                             // An unknown total is reported as -1 and passes; the count of
                             // received bytes then enforces the cap.
                             if (received > maxBytes || total > maxBytes) {
                                 tooLarge = true;
                                 raw->abort();
                             }
                         });
    auto finishing = qCoro(raw);
    co_await finishing.waitForFinished();
    // The lambda refers to the local tooLarge, so it must not outlive this coroutine.
    QObject::disconnect(watch);
    if (tooLarge || raw->error() != QNetworkReply::NoError)
        co_return QByteArray();
    QByteArray bytes = raw->readAll();
    if (bytes.size() > maxBytes)
        co_return QByteArray();
    co_return bytes;
}

QImage ThumbnailLoader::decode(QByteArray bytes) const
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The limit is in megabytes: 4096 x 4096 pixels at 4 bytes give 64, plus 1. The extra one also
    // keeps a small maxPixels from rounding down to 0, which Qt takes as no limit.
    reader.setAllocationLimit(int((_limits.maxPixels * 4) / (1024 * 1024)) + 1);
    // The header tells the size; a picture too large to hold is refused before decoding.
    const QSize size = reader.size();
    // Widened before multiplying, since 65536 x 65536 overflows an int. A format that cannot tell
    // its size is refused too.
    if (!size.isValid() || qint64(size.width()) * size.height() > _limits.maxPixels)
        return QImage();
    const QSize kept = size.scaled(QSize(_limits.keptSide, _limits.keptSide), Qt::KeepAspectRatio);
    // Only shrinks: 2000x1000 becomes 512x256, while 300x200 would grow to fill the square and is
    // left as it is.
    if (kept.width() < size.width())
        reader.setScaledSize(kept);
    return reader.read();
}

} // namespace corvanta
