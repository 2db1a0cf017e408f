/*
 * Mirrors the photos held by a SupportPhotosProvider as a flow of tiles, and feeds new picks back
 * to it. The provider owns the list and the counts; the widget keeps only tiles. Its changed
 * signal, and a change of the disabled flag, run showPhotos, which brings the tiles in line with
 * the provider. Picks travel the other way: the add tile starts addPhotos, which awaits the file
 * picker and passes the images to upload, while a tile's remove button ends in the provider's
 * remove.
 */
#include "features/support/widgets/support_attachment_picker.h"

#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/layout_clearing.h"
#include "core/widgets/progress_ring.h"
#include "features/support/providers/support_photos_provider.h"
#include "features/support/utils/support_image_picker.h"
#include "features/support/widgets/support_attachment_image.h"
#include "features/support/widgets/support_snack_bar.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kCompactTile = 40;
constexpr int kFullTile = 64;
constexpr int kRemoveButton = 18;

} // namespace

// _flow is built on _tiles, so _tiles must stay declared first in the class, as members initialise
// in declaration order. The closing showPhotos draws photos the provider may already hold, for
// which no signal would come.
SupportAttachmentPicker::SupportAttachmentPicker(SupportPhotosProvider &photos,
                                                 FileSelector *selector,
                                                 const Translator &translator, Options options,
                                                 QWidget *parent)
    : QWidget(parent)
    , _photos(photos)
    , _selector(selector)
    , _translator(translator)
    , _options(options)
    , _tiles(new QWidget)
    , _flow(new FlowLayout(_tiles, options.compact ? 6 : 8))
{
    setObjectName(QStringLiteral("supportAttachmentPicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(_tiles);
    if (!options.compact) {
        auto *hint = new QLabel(translator.tr(QStringLiteral("support.photoHint")));
        hint->setObjectName(QStringLiteral("supportPhotoHint"));
        hint->setProperty("muted", true);
        hint->setWordWrap(true);
        // Stays null in compact mode, which is why showPhotos tests it.
        _hint = hint;
        column->addWidget(hint);
    }
    connect(&photos, &SupportPhotosProvider::changed, this, &SupportAttachmentPicker::showPhotos);
    connect(&photos, &SupportPhotosProvider::uploadFailed, this, &SupportAttachmentPicker::tell);
    showPhotos();
}

const QList<SupportAttachment> &SupportAttachmentPicker::attachments() const
{
    return _photos.attachments();
}

int SupportAttachmentPicker::uploading() const
{
    return _photos.uploading();
}

void SupportAttachmentPicker::setPickerDisabled(bool disabled)
{
    if (_disabled == disabled)
        return;
    _disabled = disabled;
    showPhotos();
}

void SupportAttachmentPicker::showPhotos()
{
    // The tiles stay across changes: they are taken out of the flow and put back in order, and
    // only the tiles of photos gone (and uploads over) go.
    while (QLayoutItem *item = _flow->takeAt(0))
        delete item;
    // take() empties _thumbnails as photos are matched, so what is left in it afterwards belongs
    // to photos that are gone. With tiles a and b and photos b and c, b is reused, c is built and
    // a is retired.
    QHash<QString, QWidget *> kept;
    for (const SupportAttachment &attachment : _photos.attachments()) {
        QWidget *tile = _thumbnails.take(attachment.id);
        if (!tile)
            tile = thumbnail(attachment);
        tile->findChild<QToolButton *>(QStringLiteral("supportPhotoRemove"))
            ->setVisible(!_disabled);
        _flow->addWidget(tile);
        kept.insert(attachment.id, tile);
    }
    for (QWidget *gone : std::as_const(_thumbnails))
        retireWidget(gone);
    _thumbnails = std::move(kept);
    // Upload tiles all look alike, so only their number is matched: three tiles with one upload
    // running lose two.
    while (_uploadingTiles.size() > _photos.uploading())
        retireWidget(_uploadingTiles.takeLast());
    while (_uploadingTiles.size() < _photos.uploading())
        _uploadingTiles.append(uploadingTile());
    for (QWidget *tile : std::as_const(_uploadingTiles))
        _flow->addWidget(tile);
    const bool room = _photos.room() > 0;
    if (room) {
        showAddTile();
        _flow->addWidget(_add);
    }
    // Null until there has first been room; after that the tile is hidden rather than deleted when
    // the photos are full.
    if (_add)
        _add->setVisible(room);
    if (_hint)
        _hint->setVisible(_photos.attachments().isEmpty() && _photos.uploading() == 0);
}

QWidget *SupportAttachmentPicker::thumbnail(const SupportAttachment &attachment)
{
    const int side = _options.compact ? kCompactTile : kFullTile;
    auto *image = new SupportAttachmentImage(attachment, nullptr, {});
    image->setObjectName(QStringLiteral("supportPhotoThumb"));
    image->setFixedSize(side, side);
    auto *remove = new QToolButton(image);
    remove->setObjectName(QStringLiteral("supportPhotoRemove"));
    remove->setToolTip(_translator.tr(QStringLiteral("support.removePhoto")));
    remove->setAccessibleName(remove->toolTip());
    remove->setIcon(IconView::toIcon(AppIcons::close, 12, QColor(AppColors::onPrimary)));
    remove->setFixedSize(kRemoveButton, kRemoveButton);
    // Top right corner, two pixels in: x is 64 - 18 - 2 = 44 on a full tile and 20 on a compact
    // one.
    remove->move(side - kRemoveButton - 2, 2);
    remove->setCursor(Qt::PointingHandCursor);
    // Copied, since the click comes when the attachment reference may have gone.
    const QString id = attachment.id;
    connect(remove, &QToolButton::clicked, this, [this, id] { removePhoto(id); });
    return image;
}

QWidget *SupportAttachmentPicker::uploadingTile() const
{
    const int side = _options.compact ? kCompactTile : kFullTile;
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("supportPhotoUploading"));
    tile->setFixedSize(side, side);
    auto *centre = new QVBoxLayout(tile);
    centre->addWidget(new ProgressRing(18, 2, QColor(AppColors::primary)), 0, Qt::AlignCenter);
    return tile;
}

void SupportAttachmentPicker::showAddTile()
{
    const QString label = _translator.tr(QStringLiteral("support.addPhoto"));
    if (!_add) {
        _add = new QToolButton;
        _add->setObjectName(QStringLiteral("supportPhotoAdd"));
        _add->setToolTip(label);
        _add->setAccessibleName(label);
        _add->setCursor(Qt::PointingHandCursor);
        if (_options.compact) {
            _add->setProperty("round", true);
            _add->setFixedSize(kCompactTile, kCompactTile);
        } else {
            _add->setText(label);
            _add->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            _add->setFixedSize(kFullTile, kFullTile);
        }
        connect(_add, &QToolButton::clicked, this, [this] { addPhotos(); });
    }
    // Worked out on each call, as a running upload blocks further picks; the icon is made again
    // because its colour depends on this.
    const bool enabled = !_disabled && _photos.uploading() == 0;
    _add->setEnabled(enabled);
    const QColor colour(enabled ? AppColors::primary : AppColors::faint);
    _add->setIcon(IconView::toIcon(AppIcons::addAPhoto, _options.compact ? 20 : 22, colour));
}

void SupportAttachmentPicker::tell(const QString &text)
{
    // A picker that is hidden, or sits inside a hidden parent, drops the message.
    if (isVisible())
        showSupportSnackBar(this, text);
}

QCoro::Task<> SupportAttachmentPicker::addPhotos()
{
    // The widget can be deleted while the file picker is open, so self is checked after the wait
    // before any member is used.
    QPointer self(this);
    // The add tile is hidden at zero room, but this method is public and checks for itself.
    const int room = _photos.room();
    if (room <= 0) {
        tell(_translator.trParams(
            QStringLiteral("support.photoMax"),
            {{QStringLiteral("count"), QString::number(SupportPhotosProvider::kMaxPhotos)}}));
        co_return;
    }
    PickedImages picked;
    try {
        const SupportImagePicker picker(_selector);
        picked = co_await picker.pick(room);
    } catch (...) {
        // Reporting needs no member, so a failure is recorded even when the widget is gone.
        ErrorReporter::report(std::current_exception(), QStringLiteral("support: pick photos"));
        if (self)
            tell(_translator.tr(QStringLiteral("support.photoFailed")));
        co_return;
    }
    if (!self)
        co_return;
    // Files counted as unsupported only bring a message; the images picked besides them are still
    // uploaded.
    if (picked.unsupported > 0)
        tell(_translator.tr(QStringLiteral("support.photoUnsupported")));
    _photos.upload(std::move(picked.images));
}

void SupportAttachmentPicker::removePhoto(const QString &id)
{
    _photos.remove(id);
}

} // namespace corvanta
