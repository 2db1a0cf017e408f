#pragma once

#include "core/platform/system_printing.h"

#include <QBuffer>
#include <QPdfWriter>

#include <optional>

namespace corvanta::test {

// Records the jobs handed to the system's printing facility and writes each of them as a PDF,
// as a printer would lay it out, without opening a dialog.
class FakeSystemPrinting final : public SystemPrinting
{
public:
    struct Job
    {
        std::optional<SystemPrinter> printer; // nothing for a job through the dialog
        QString name;
        PdfPageFormat format;
        QByteArray pdf;
    };

    // What the dialog chooses when a job goes through it.
    PdfPageFormat dialogPaper{595.2755905511812, 841.8897637795276, {}};
    bool spoolerTakesJobs = true;
    QList<Job> jobs;

    QList<SystemPrinter> printers() const override { return {}; }

    QCoro::Task<bool> printDirect(SystemPrinter printer, QString jobName, PdfPageFormat format,
                                  PdfLayout layout) override
    {
        jobs.append({printer, jobName, format, pdfOf(layout, format)});
        co_return spoolerTakesJobs;
    }

    QCoro::Task<> printWithDialog(QString jobName, PdfLayout layout) override
    {
        jobs.append({std::nullopt, jobName, dialogPaper, pdfOf(layout, dialogPaper)});
        co_return;
    }

    static QByteArray pdfOf(const PdfLayout &layout, const PdfPageFormat &format)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        if (!layout(writer, format))
            return {};
        return buffer.data();
    }
};

} // namespace corvanta::test
