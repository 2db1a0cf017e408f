#pragma once

#include "core/network/thumbnail_loader.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <QCoroTask>

namespace corvanta {

// Fetches the photos of a ticket's thread. Only https addresses are fetched, and the backend's
// own address (which may be plain http on this machine's loopback for tests and the development
// server): a photo address never sends the program anywhere else in the clear. Downloads are
// bounded in time, bytes and pixels.
class SupportImageLoader : public QObject
{
    Q_OBJECT
public:
    static ThumbnailLoader::Limits limits();

    SupportImageLoader(QUrl backendBase, QObject *parent = nullptr);

    // For the owner that goes away: the loader leaves its parent and deletes itself once its
    // downloads are over, so that every picture waiting for one still hears of it.
    void retire();

    static bool isAllowedAddress(const QUrl &address, const QUrl &backendBase);

    // A null image when the address is refused or the picture cannot be had. Never throws.
    QCoro::Task<QImage> load(QString address);

private:
    QUrl _backendBase;
    int _running = 0;
    bool _retired = false;
    QNetworkAccessManager _network;
    ThumbnailLoader _pictures;
};

// Decodes a photo held in memory under the same limits as a downloaded one; null when it cannot.
QImage decodeSupportPhoto(QByteArray bytes);

} // namespace corvanta
