#pragma once

#include "domain/support_records.h"

#include <QList>
#include <QSize>
#include <QWidget>

namespace corvanta {

class SupportImageLoader;
class Translator;

// The tile of a photo in a message: 120 px on its longer side, neither side below 60.
QSize supportGalleryTileSize(const SupportAttachment &attachment);

// A message's photos as tiles; a tap opens the photo over the whole window.
class SupportAttachmentGallery : public QWidget
{
    Q_OBJECT
public:
    SupportAttachmentGallery(const QList<SupportAttachment> &attachments,
                             SupportImageLoader *loader, const Translator &translator,
                             QWidget *parent = nullptr);
};

// A photo fitted into the window over a dark veil, with zoom (wheel) and pan (drag); Escape or
// the close button closes it.
class SupportPhotoViewer : public QWidget
{
    Q_OBJECT
public:
    SupportPhotoViewer(QWidget *context, const SupportAttachment &attachment,
                       SupportImageLoader *loader, const Translator &translator);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void place();

    QWidget *_picture;
    QWidget *_close;
    double _zoom = 1.0;
    QPoint _pan;
    QPoint _dragFrom;
};

} // namespace corvanta
