#pragma once

#include "domain/support_records.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <QCoroTask>

class QToolButton;
class QVBoxLayout;

namespace corvanta {

class FileSelector;
class FlowLayout;
class SupportPhotosProvider;
class Translator;

// Up to three photos for a new ticket or a reply: each chosen photo is prepared here and handed
// to the draft's photos, which upload it and keep the finished attachments.
class SupportAttachmentPicker : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        // Small tiles for the reply bar.
        bool compact = false;
    };

    SupportAttachmentPicker(SupportPhotosProvider &photos, FileSelector *selector,
                            const Translator &translator, Options options,
                            QWidget *parent = nullptr);

    const QList<SupportAttachment> &attachments() const;
    void setPickerDisabled(bool disabled);
    int uploading() const;

    QCoro::Task<> addPhotos();
    void removePhoto(const QString &id);

private:
    void showPhotos();
    void tell(const QString &text);
    QWidget *thumbnail(const SupportAttachment &attachment);
    QWidget *uploadingTile() const;
    void showAddTile();

    SupportPhotosProvider &_photos;
    FileSelector *_selector;
    const Translator &_translator;
    Options _options;
    bool _disabled = false;
    QWidget *_tiles;
    FlowLayout *_flow;
    QWidget *_hint = nullptr;
    // The tiles on show: a photo's by its id, one for each upload running, and the add tile.
    QHash<QString, QWidget *> _thumbnails;
    QList<QWidget *> _uploadingTiles;
    QToolButton *_add = nullptr;
};

} // namespace corvanta
