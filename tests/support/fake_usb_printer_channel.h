#pragma once

#include "core/platform/usb_printer_channel.h"

#include <QList>
#include <QVariant>

#include <variant>

namespace corvanta::test {

// A native USB side that records every call and answers with the reply or failure it was given
// (nothing when none is set).
class FakeUsbPrinterChannel : public UsbPrinterChannel
{
public:
    struct Call
    {
        QString method;
        QVariant argument;
    };

    QCoro::Task<QVariant> invoke(QString method, QVariant argument) override
    {
        calls.append({method, argument});
        if (const auto *failure = std::get_if<UsbChannelError>(&answer))
            throw *failure;
        co_return std::get<QVariant>(answer);
    }

    std::variant<QVariant, UsbChannelError> answer;
    QList<Call> calls;
};

} // namespace corvanta::test
