#pragma once

#include "domain/support_records.h"
#include "features/support/data/support_api_service.h"
#include "features/support/utils/support_image.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <QCoroTask>

namespace corvanta {

class ApiClient;
class Translator;

// The photos of one message being written (a new ticket or a reply): each is uploaded as soon as
// it is chosen and kept here until the message goes. A photo removed, one left here when the
// draft is dropped, and one whose upload ends after that are discarded on the backend.
class SupportPhotosProvider : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxPhotos = 3;

    SupportPhotosProvider(ApiClient &client, const Translator &translator,
                          QObject *parent = nullptr);
    ~SupportPhotosProvider() override;

    const QList<SupportAttachment> &attachments() const { return _attachments; }
    QStringList ids() const;
    int uploading() const { return _uploading; }
    // How many more photos may be chosen now.
    int room() const { return kMaxPhotos - int(_attachments.size()) - _uploading; }

    // Whether the backend takes photos at all; false while it cannot be asked.
    QCoro::Task<bool> offered() const;
    // One after another, in order; a failed one is announced and the next goes on.
    QCoro::Task<> upload(QList<PickedImage> images);
    void remove(const QString &id);
    // While held, the photos travel with a message on its way: dropping the draft leaves them.
    void hold(bool held) { _held = held; }
    // The message carrying these photos was stored: they leave the draft.
    void sent(const QStringList &ids);

Q_SIGNALS:
    void changed();
    // The text to show for an upload that failed.
    void uploadFailed(const QString &text);

private:
    ApiClient &_client;
    SupportApiService _api;
    const Translator &_translator;
    QList<SupportAttachment> _attachments;
    int _uploading = 0;
    bool _held = false;
};

} // namespace corvanta
