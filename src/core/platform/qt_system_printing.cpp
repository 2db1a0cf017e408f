/*
 * Lists the system's printers and prints through them, either directly or after a print dialog. In
 * both ways the caller's layout callback does the painting on a QPrinter; this code prepares the
 * device and judges the outcome. Direct printing returns false on failure, whereas the dialog way
 * throws, since there a normal return also covers a cancelled dialog.
 */
#include "core/platform/qt_system_printing.h"

#include "core/platform/delete_later.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <QCoroSignal>

#include <stdexcept>

namespace corvanta {

namespace {

PdfPageFormat pageFormatOf(const QPrinter &printer)
{
    // The full rectangle includes the margins, which are passed on separately: A4 upright gives
    // 595 by 842 points whatever its margins are.
    const QPageLayout layout = printer.pageLayout();
    const QRectF page = layout.fullRectPoints();
    return {page.width(), page.height(), layout.margins(QPageLayout::Point)};
}

} // namespace

QList<SystemPrinter> QtSystemPrinting::printers() const
{
    QList<SystemPrinter> result;
    for (const QPrinterInfo &printer : QPrinterInfo::availablePrinters()) {
        const QString description = printer.description();
        // The printer name doubles as the identifier that printDirect() looks up again; it also
        // stands in for an empty description.
        result.append(
            {printer.printerName(), description.isEmpty() ? printer.printerName() : description});
    }
    return result;
}

QCoro::Task<bool> QtSystemPrinting::printDirect(SystemPrinter target, QString jobName,
                                                PdfPageFormat format, PdfLayout layout)
{
    // The printer may have been removed since it was listed, and the lookup then gives a null
    // info.
    const QPrinterInfo info = QPrinterInfo::printerInfo(target.url);
    if (info.isNull())
        co_return false;
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(jobName);
    // Puts the origin at the corner of the paper instead of inside the printer's margins.
    printer.setFullPage(true);
    const bool painted = layout(printer, format);
    co_return painted &&printer.printerState() != QPrinter::Error;
}

QCoro::Task<> QtSystemPrinting::printWithDialog(QString jobName, PdfLayout layout)
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setDocName(jobName);
    // Owned by this call rather than by a window that could close first and take the dialog with
    // it, which would leave the wait for its answer hanging. The printer lives as long as the
    // dialog that points at it.
    const DeleteLaterPtr<QPrintDialog> dialog(new QPrintDialog(printer, nullptr));
    // The destroyed signal comes from the QObject destructor, after the dialog's own destructor
    // has run, so the dialog never points at a deleted printer. This also covers a cancelled
    // dialog.
    QObject::connect(dialog.get(), &QObject::destroyed, [printer] { delete printer; });
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setObjectName(QStringLiteral("systemPrintDialog"));
    auto finished = qCoro(dialog.get(), &QDialog::finished);
    dialog->show();
    if (co_await std::move(finished) != QDialog::Accepted)
        co_return;
    printer->setFullPage(true);
    // The page format is read only now, because the user may have picked another paper in the
    // dialog.
    if (!layout(*printer, pageFormatOf(*printer)) || printer->printerState() == QPrinter::Error)
        throw std::runtime_error("the printer did not take the job");
}

} // namespace corvanta
