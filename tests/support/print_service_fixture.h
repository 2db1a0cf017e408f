#pragma once

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/platform/preferences.h"
#include "core/printing/print_failure.h"
#include "core/printing/print_service.h"
#include "core/printing/printer_prefs.h"
#include "core/shop/money_format.h"
#include "support/await.h"
#include "support/fake_system_printing.h"
#include "support/manual_clock.h"
#include "support/receipt_fixture.h"

#include <QTemporaryDir>

#include <exception>
#include <optional>

namespace corvanta::test {

// Keeps what it is sent, or fails with the error it was given.
class RecordingTransport final : public RawPrinterTransport
{
public:
    RecordingTransport(QList<QByteArray> &sent, std::exception_ptr failure)
        : _sent(sent)
        , _failure(std::move(failure))
    {}

    QCoro::Task<void> send(QByteArray bytes) override
    {
        if (_failure)
            std::rethrow_exception(_failure);
        _sent.append(bytes);
        co_return;
    }

private:
    QList<QByteArray> &_sent;
    std::exception_ptr _failure;
};

// A print service over fake printers: the profile's address is still checked the real way,
// then the bytes are recorded instead of sent; receipts are drawn as a blank strip of the asked
// width so that tests see the data and the width they were drawn with.
struct PrintServiceFixture
{
    PrintServiceFixture()
        : service(context)
    {
        context.clock = &clock;
        context.preferences = &preferences;
        context.printerPrefs = &printerPrefs;
        context.translator = &translator;
        context.format = &format;
        context.systemPrinting = &systemPrinting;
        context.printService = &service;
        service.transportFor = [this](const PrinterProfile &profile) {
            service.defaultTransport(profile);
            return std::make_unique<RecordingTransport>(sent, transportFailure);
        };
        service.renderRaster = [this](const ReceiptData &data, const QString &, int dots) {
            rendered.append(data);
            renderedDots.append(dots);
            return ReceiptRaster{QByteArray(qsizetype(dots) * 4, char(255)), dots, 1};
        };
    }

    static PrinterProfile profile(PrinterTransportType transport, const QString &address,
                                  PrinterRole role = PrinterRole::receipt, int paperWidthMm = 80)
    {
        PrinterProfile profile;
        profile.id = QStringLiteral("printer-") + address;
        profile.name = QStringLiteral("Front counter");
        profile.role = role;
        profile.transport = transport;
        profile.address = address;
        profile.paperWidthMm = paperWidthMm;
        profile.labelHeightMm = role == PrinterRole::label ? 30 : 0;
        return profile;
    }

    template <typename T>
    static std::optional<PrintFailure> failureOf(QCoro::Task<T> task)
    {
        try {
            await(std::move(task));
        } catch (const PrintFailure &failure) {
            return failure;
        }
        return std::nullopt;
    }

    QTemporaryDir directory;
    Preferences preferences{directory.filePath(QStringLiteral("preferences.json"))};
    PrinterPrefs printerPrefs{preferences};
    Translator translator{QStringLiteral("en")};
    FormatContext format;
    // 1 765 000 123 456 ms after the epoch.
    ManualClock clock{Instant{std::chrono::milliseconds(1'765'000'123'456)}};
    FakeSystemPrinting systemPrinting;
    AppContext context;
    PrintService service;

    QList<QByteArray> sent;
    std::exception_ptr transportFailure;
    QList<ReceiptData> rendered;
    QList<int> renderedDots;
};

} // namespace corvanta::test
