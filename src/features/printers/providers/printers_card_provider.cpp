/*
 * Holds a snapshot of the stored printers, the default id of each role and the ids under test, and
 * emits changed() when the snapshot is reloaded or a test starts or ends. Changes go one way:
 * makeDefault() and remove() only write to the preferences, whose changed signal then runs load()
 * to refresh the snapshot. The constructor connects that signal but reads nothing, so load() has
 * to be called once before there is anything to show.
 */
#include "features/printers/providers/printers_card_provider.h"

#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/printing/print_failure.h"
#include "core/printing/print_service.h"
#include "core/printing/printer_prefs.h"

#include <QPointer>

namespace corvanta {

namespace {

const QString kSeparator = QStringLiteral(" · ");

QString roleText(PrinterRole role, const Translator &translator)
{
    return translator.tr(role == PrinterRole::label ? QStringLiteral("printers.labelRole")
                                                    : QStringLiteral("printers.receiptRole"));
}

} // namespace

PrintersCardProvider::PrintersCardProvider(PrinterPrefs &prefs, PrintService &service,
                                           QObject *parent)
    : QObject(parent)
    , _prefs(prefs)
    , _service(service)
{
    connect(&prefs, &PrinterPrefs::changed, this, &PrintersCardProvider::load);
}

bool PrintersCardProvider::isDefault(const PrinterProfile &profile) const
{
    const std::optional<QString> &id =
        profile.role == PrinterRole::label ? _defaultLabel : _defaultReceipt;
    // An unset default equals no id, so without a default this is false for every profile of the
    // role.
    return id == profile.id;
}

QString PrintersCardProvider::footnote(const Translator &translator) const
{
    QStringList parts;
    // Adds nothing for an unset default or for an id that no loaded profile has, so the joined
    // text never gets a stray separator.
    const auto addPart = [&](const std::optional<QString> &id, const char *key) {
        if (!id)
            return;
        for (const PrinterProfile &profile : _profiles) {
            if (profile.id == *id) {
                parts.append(translator.trParams(QString::fromLatin1(key),
                                                 {{QStringLiteral("name"), profile.name}}));
                return;
            }
        }
    };
    addPart(_defaultReceipt, "printers.footnoteReceipt");
    addPart(_defaultLabel, "printers.footnoteLabel");
    return parts.join(kSeparator);
}

void PrintersCardProvider::load()
{
    _profiles = _prefs.profiles();
    _defaultReceipt = _prefs.defaultPrinterId(PrinterRole::receipt);
    _defaultLabel = _prefs.defaultPrinterId(PrinterRole::label);
    Q_EMIT changed();
}

void PrintersCardProvider::makeDefault(const PrinterProfile &profile)
{
    _prefs.setDefaultPrinter(profile.role, profile.id);
}

void PrintersCardProvider::remove(const PrinterProfile &profile)
{
    _prefs.deleteProfile(profile.id);
}

QCoro::Task<> PrintersCardProvider::testPrint(PrinterProfile profile, QString languageCode)
{
    // The provider may be destroyed while the print is awaited. This pointer then turns null, and
    // no member may be touched after the wait until it has been checked.
    QPointer self(this);
    // Copied out first, because the profile itself is moved into the print call below.
    const QString id = profile.id;
    const QString name = profile.name;
    _testing.insert(id);
    Q_EMIT changed();
    // Keeps the outcome of either catch until the busy mark is cleared, so success and failure
    // share one way out.
    std::optional<QString> failureKey;
    try {
        co_await _service.printTestTo(std::move(profile), std::move(languageCode));
    } catch (const PrintFailure &failure) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("printers test print"));
        failureKey = failure.i18nKey();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("printers test print"));
        failureKey = QStringLiteral("printers.err.unknown");
    }
    if (!self)
        co_return;
    _testing.remove(id);
    // Comes before the result signals, so whoever handles those already finds the printer idle.
    Q_EMIT changed();
    if (failureKey)
        Q_EMIT testFailed(*failureKey);
    else
        Q_EMIT testSent(name);
}

QString printerSubtitle(const PrinterProfile &profile, const Translator &translator)
{
    const QString size =
        profile.role == PrinterRole::label
            ? QStringLiteral("%1×%2 mm").arg(profile.paperWidthMm).arg(profile.labelHeightMm)
            : QStringLiteral("%1 mm").arg(profile.paperWidthMm);
    return roleText(profile.role, translator) + kSeparator + size + kSeparator + profile.address;
}

} // namespace corvanta
