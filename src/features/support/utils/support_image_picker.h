#pragma once

#include "features/support/utils/support_image.h"

#include <QList>

#include <QCoroTask>

namespace corvanta {

class FileSelector;

struct PickedImages
{
    QList<PickedImage> images;
    // Chosen files that are no usable picture.
    int unsupported = 0;
};

// Lets the user choose photos through the platform's file selection and prepares each one for
// upload.
class SupportImagePicker
{
public:
    // Files larger than this are not read at all.
    static constexpr qint64 kLargestFile = 40LL * 1024 * 1024;

    explicit SupportImagePicker(FileSelector *selector)
        : _selector(selector)
    {}

    // At most `limit` of the chosen files, in the order chosen; nothing when the user cancelled.
    // Throws when the platform cannot offer a choice.
    QCoro::Task<PickedImages> pick(int limit) const;

private:
    FileSelector *_selector;
};

} // namespace corvanta
