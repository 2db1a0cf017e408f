#pragma once

#include "core/platform/platform_plugin.h"

#include <QLatin1StringView>
#include <QList>
#include <QMarginsF>
#include <QString>

#include <QCoroTask>

#include <cmath>
#include <functional>

class QPagedPaintDevice;

namespace corvanta {

// A printer of the system's print service.
struct SystemPrinter
{
    QString url; // its identifier in the print service
    QString name;

    friend bool operator==(const SystemPrinter &, const SystemPrinter &) = default;
};

// A page offered by a printer or chosen in the print dialog, in points. A continuous roll has an
// unbounded (infinite) height.
struct PdfPageFormat
{
    qreal width = 0;
    qreal height = 0;
    QMarginsF margins;

    bool isRoll() const { return !std::isfinite(height); }
};

// Lays a one-page document out for the page format it is given: sets the device's page layout
// and paints the page. The same callback writes PDF files (QPdfWriter) and feeds printers
// (QPrinter). False when painting on the device could not start.
using PdfLayout = std::function<bool(QPagedPaintDevice &device, const PdfPageFormat &format)>;

// The system's printing facility.
class SystemPrinting : public PlatformPlugin
{
public:
    static constexpr QLatin1StringView kPluginName{"system_printing"};

    virtual QList<SystemPrinter> printers() const = 0;

    // Prints on the printer without asking the user; false when the print service did not take
    // the job.
    virtual QCoro::Task<bool> printDirect(SystemPrinter printer, QString jobName,
                                          PdfPageFormat format, PdfLayout layout) = 0;

    // Opens the print dialog; when the user confirms, lays the document out for
    // the chosen paper and prints it. Completes when the dialog is done.
    virtual QCoro::Task<> printWithDialog(QString jobName, PdfLayout layout) = 0;
};

} // namespace corvanta
