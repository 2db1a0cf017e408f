/*
 * Declares the printing facility built on the toolkit's printer classes; it has no fields, so each
 * call sets up its own printer.
 */
#pragma once

#include "core/platform/system_printing.h"

namespace corvanta {

class QtSystemPrinting final : public SystemPrinting
{
public:
    QList<SystemPrinter> printers() const override;
    QCoro::Task<bool> printDirect(SystemPrinter printer, QString jobName, PdfPageFormat format,
                                  PdfLayout layout) override;
    QCoro::Task<> printWithDialog(QString jobName, PdfLayout layout) override;
};

} // namespace corvanta
