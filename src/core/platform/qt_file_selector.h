#pragma once

#include "core/platform/file_selector.h"

namespace corvanta {

// The toolkit's file dialog, modal to the whole application, opened without a nested event loop.
class QtFileSelector final : public FileSelector
{
public:
    QCoro::Task<QStringList> openFiles(QString title, QStringList nameFilters) override;
    QCoro::Task<QString> saveFile(QString title, QString suggestedName,
                                  QStringList nameFilters) override;
};

} // namespace corvanta
