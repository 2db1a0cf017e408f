/*
 * Uploads the chosen photos one by one and keeps the results as the draft's attachments. A photo
 * counts in _uploading until its upload ends, then moves to _attachments or, on failure, just
 * drops out; room() subtracts both. An attachment leaves the list through remove(), which also
 * discards it on the backend, or through sent(), which does not. The destructor discards what is
 * left unless the photos are held.
 */
#include "features/support/providers/support_photos_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"

#include <QPointer>

namespace corvanta {

SupportPhotosProvider::SupportPhotosProvider(ApiClient &client, const Translator &translator,
                                             QObject *parent)
    : QObject(parent)
    , _client(client)
    , _api(client)
    , _translator(translator)
{}

SupportPhotosProvider::~SupportPhotosProvider()
{
    if (!_held)
        discardAttachmentsLater(_client, ids());
}

QStringList SupportPhotosProvider::ids() const
{
    QStringList ids;
    for (const SupportAttachment &attachment : _attachments)
        ids.append(attachment.id);
    return ids;
}

QCoro::Task<bool> SupportPhotosProvider::offered() const
{
    return supportAttachmentsEnabled(_client);
}

QCoro::Task<> SupportPhotosProvider::upload(QList<PickedImage> images)
{
    if (images.isEmpty())
        co_return;
    QPointer self(this);
    // The draft may be dropped while a photo travels: what comes back then is discarded with it.
    const SupportApiService api = _api;
    // The whole batch counts before the first request goes out: with one photo attached and two
    // chosen, room() is 3 - 1 - 2 = 0.
    _uploading += int(images.size());
    Q_EMIT changed();
    for (const PickedImage &image : std::as_const(images)) {
        const QByteArray bytes = image.bytes;
        const QString mime = image.mime;
        try {
            SupportAttachment attachment = co_await api.uploadAttachment(bytes, mime);
            attachment.bytes = bytes;
            // The destructor ran before this photo was in the list and could not discard it, so
            // that happens here.
            if (!self) {
                const QStringList orphan{attachment.id};
                co_await api.discardAttachments(orphan);
                co_return;
            }
            _attachments.append(attachment);
        } catch (...) {
            ErrorReporter::report(std::current_exception(),
                                  QStringLiteral("support: upload photo"));
            if (self) {
                Q_EMIT uploadFailed(
                    writeErrorMessage(_translator, std::current_exception(),
                                      _translator.tr(QStringLiteral("support.photoFailed"))));
            }
        }
        if (!self)
            co_return;
        // Reached after success and failure alike. A success has already added to _attachments, so
        // room() stays as it was; a failure gives the place back.
        --_uploading;
        Q_EMIT changed();
    }
}

void SupportPhotosProvider::remove(const QString &id)
{
    _attachments.removeIf(
        [&id](const SupportAttachment &attachment) { return attachment.id == id; });
    Q_EMIT changed();
    discardAttachmentsLater(_client, {id});
}

void SupportPhotosProvider::sent(const QStringList &ids)
{
    _attachments.removeIf(
        [&ids](const SupportAttachment &attachment) { return ids.contains(attachment.id); });
    Q_EMIT changed();
}

} // namespace corvanta
