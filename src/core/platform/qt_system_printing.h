#pragma once

#include "core/platform/system_printing.h"

namespace corvanta {

class QtSystemPrinting final : public SystemPrinting
{
public:
    QList<SystemPrinter> printers() const override;
};

} // namespace corvanta
