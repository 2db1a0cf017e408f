/*
 * Maps each printer transport to the icon that represents it.
 */
#include "features/printers/widgets/transport_icon.h"

#include "core/theme/app_icons.h"

namespace corvanta {

char16_t transportIcon(PrinterTransportType transport)
{
    switch (transport) {
    case PrinterTransportType::network:
        return AppIcons::router;
    case PrinterTransportType::bluetooth:
        return AppIcons::bluetooth;
    case PrinterTransportType::usb:
        return AppIcons::usb;
    case PrinterTransportType::system:
        return AppIcons::print;
    }
    // Reached only by a value outside the listed enumerators, which gets the general print icon.
    return AppIcons::print;
}

} // namespace corvanta
