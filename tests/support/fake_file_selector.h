#pragma once

#include "core/platform/file_selector.h"

namespace corvanta::test {

// Answers with the paths a test gives it, and keeps what it was asked.
class FakeFileSelector final : public FileSelector
{
public:
    QStringList nextFiles;
    QString nextSavePath;
    QStringList suggestedNames;

    // Copies: QCoro moves from a non-const lvalue given to co_return.
    QCoro::Task<QStringList> openFiles(QString, QStringList) override
    {
        QStringList files = nextFiles;
        co_return files;
    }

    QCoro::Task<QString> saveFile(QString, QString suggestedName, QStringList) override
    {
        suggestedNames.append(suggestedName);
        QString path = nextSavePath;
        co_return path;
    }
};

} // namespace corvanta::test
