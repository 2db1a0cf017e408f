#pragma once

#include "domain/support_records.h"

#include <QList>
#include <QWidget>

#include <QCoroTask>

class QVBoxLayout;

namespace corvanta {

class ApiClient;
class FileSelector;
class FlowLayout;
class Translator;

// Up to three photos for a new ticket or a reply: each chosen photo is prepared and uploaded at
// once, and the host keeps the finished attachments. A photo removed here, or finished after the
// picker has gone, is discarded on the backend.
class SupportAttachmentPicker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxPhotos = 3;

    struct Options
    {
        // Small tiles for the reply bar.
        bool compact = false;
    };

    SupportAttachmentPicker(ApiClient &client, FileSelector *selector, const Translator &translator,
                            Options options, QWidget *parent = nullptr);

    const QList<SupportAttachment> &attachments() const { return _attachments; }
    void setAttachments(const QList<SupportAttachment> &attachments);
    void setPickerDisabled(bool disabled);
    int uploading() const { return _uploading; }

    QCoro::Task<> addPhotos();
    void removePhoto(const QString &id);

Q_SIGNALS:
    // The host's list with the change applied.
    void attachmentsChanged(const QList<SupportAttachment> &attachments);

private:
    void rebuild();
    void tell(const QString &text);
    QWidget *thumbnail(const SupportAttachment &attachment);
    QWidget *addTile();

    ApiClient &_client;
    FileSelector *_selector;
    const Translator &_translator;
    Options _options;
    QList<SupportAttachment> _attachments;
    bool _disabled = false;
    int _uploading = 0;
    QWidget *_tiles;
    FlowLayout *_flow;
    QWidget *_hint = nullptr;
};

} // namespace corvanta
