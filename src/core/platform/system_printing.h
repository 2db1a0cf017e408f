#pragma once

#include "core/platform/platform_plugin.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>

namespace corvanta {

// A printer of the system's print service.
struct SystemPrinter
{
    QString url; // its identifier in the print service
    QString name;

    friend bool operator==(const SystemPrinter &, const SystemPrinter &) = default;
};

// The system's printing facility.
class SystemPrinting : public PlatformPlugin
{
public:
    static constexpr QLatin1StringView kPluginName{"system_printing"};

    virtual QList<SystemPrinter> printers() const = 0;
};

} // namespace corvanta
