#pragma once

#include "core/platform/platform_plugin.h"

#include <QLatin1StringView>
#include <QStringList>

#include <QCoroTask>

namespace corvanta {

// Lets the user choose files.
class FileSelector : public PlatformPlugin
{
public:
    static constexpr QLatin1StringView kPluginName{"file_selection"};

    // The chosen files; empty when the user cancelled. Name filters read "Images (*.png *.jpg)".
    virtual QCoro::Task<QStringList> openFiles(QString title, QStringList nameFilters) = 0;
    // The path the user chose to save a file at, `suggestedName` offered first; empty when the
    // user cancelled.
    virtual QCoro::Task<QString> saveFile(QString title, QString suggestedName,
                                          QStringList nameFilters) = 0;
};

} // namespace corvanta
