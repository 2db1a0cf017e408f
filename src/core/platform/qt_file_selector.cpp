/*
 * Shows file dialogs as coroutines: each call builds a dialog, shows it and suspends until its
 * finished signal arrives, while the normal event loop keeps running. A dismissed dialog gives an
 * empty result, not an error.
 */
#include "core/platform/qt_file_selector.h"

#include "core/platform/delete_later.h"

#include <QFileDialog>

#include <QCoroSignal>

namespace corvanta {

QCoro::Task<QStringList> QtFileSelector::openFiles(QString title, QStringList nameFilters)
{
    // Owned by this call rather than by a window that could close first and take the dialog with
    // it, which would leave the wait for its answer hanging.
    const DeleteLaterPtr<QFileDialog> dialog(new QFileDialog(nullptr, title));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setObjectName(QStringLiteral("fileSelectorDialog"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters(nameFilters);
    // The wait is prepared before the dialog is shown, so that its answer cannot come before
    // someone listens.
    auto finished = qCoro(dialog.get(), &QDialog::finished);
    dialog->show();
    if (co_await std::move(finished) != QDialog::Accepted)
        co_return QStringList();
    co_return dialog->selectedFiles();
}

QCoro::Task<QString> QtFileSelector::saveFile(QString title, QString suggestedName,
                                              QStringList nameFilters)
{
    // Held by the call for the same reason as in openFiles(); it has to outlive the wait because
    // the chosen file is read from it afterwards.
    const DeleteLaterPtr<QFileDialog> dialog(new QFileDialog(nullptr, title));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setObjectName(QStringLiteral("fileSaverDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(nameFilters);
    // Fills in the proposed name, which the user may still change.
    dialog->selectFile(suggestedName);
    auto finished = qCoro(dialog.get(), &QDialog::finished);
    dialog->show();
    if (co_await std::move(finished) != QDialog::Accepted)
        co_return QString();
    const QStringList chosen = dialog->selectedFiles();
    // first() must not be called on an empty list, so an accepted dialog without a file counts as
    // cancelled.
    co_return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace corvanta
