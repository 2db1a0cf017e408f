/*
 * Asks the selector for files, then reads and prepares them one after another, which keeps their
 * order and sorts each into a picture or the count of unsupported ones.
 */
#include "features/support/utils/support_image_picker.h"

#include "core/platform/file_selector.h"

#include <QFile>

#include <stdexcept>

namespace corvanta {

QCoro::Task<PickedImages> SupportImagePicker::pick(int limit) const
{
    if (!_selector)
        throw std::runtime_error("no file selection on this platform");
    const QString title;
    const QStringList filters{QStringLiteral("Images (*.jpg *.jpeg *.png *.webp *.heic)")};
    const QStringList files = co_await _selector->openFiles(title, filters);
    PickedImages picked;
    for (const QString &path : files.mid(0, limit)) {
        QFile file(path);
        // The size is checked first, so that an oversized file is never read into memory; one that
        // cannot be opened counts as unsupported too.
        if (file.size() > kLargestFile || !file.open(QIODevice::ReadOnly)) {
            ++picked.unsupported;
            continue;
        }
        const QByteArray bytes = file.readAll();
        std::optional<PickedImage> image = co_await prepareSupportImage(bytes);
        if (image)
            picked.images.append(*std::move(image));
        else
            ++picked.unsupported;
    }
    co_return picked;
}

} // namespace corvanta
