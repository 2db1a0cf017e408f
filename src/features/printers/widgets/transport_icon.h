#pragma once

#include "core/printing/printer_transport.h"

namespace corvanta {

// The glyph that stands for a way of reaching a printer.
char16_t transportIcon(PrinterTransportType transport);

} // namespace corvanta
