#pragma once

#include "core/printing/printer_profile.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

namespace corvanta {

class PrinterPrefs;
class PrintService;
class Translator;

// What the printers card shows: the stored printers, the default of each role and the printers
// whose test print runs. Reloads whenever the stored printers change, so every card on screen
// follows the wizard and the other cards without being told.
class PrintersCardProvider : public QObject
{
    Q_OBJECT

public:
    PrintersCardProvider(PrinterPrefs &prefs, PrintService &service, QObject *parent = nullptr);

    const QList<PrinterProfile> &profiles() const { return _profiles; }
    bool isDefault(const PrinterProfile &profile) const;
    bool isTesting(const QString &id) const { return _testing.contains(id); }
    // The default printers by name, "receipt · label"; empty when neither is stored.
    QString footnote(const Translator &translator) const;

    void load();
    void makeDefault(const PrinterProfile &profile);
    void remove(const PrinterProfile &profile);
    // Several tests may run at once; each printer keeps its own busy mark until its test ends.
    QCoro::Task<> testPrint(PrinterProfile profile, QString languageCode);

Q_SIGNALS:
    void changed();
    void testSent(const QString &printerName);
    // The translation key of the failure.
    void testFailed(const QString &key);

private:
    PrinterPrefs &_prefs;
    PrintService &_service;
    QList<PrinterProfile> _profiles;
    std::optional<QString> _defaultReceipt;
    std::optional<QString> _defaultLabel;
    QSet<QString> _testing;
};

// "Receipt printer · 80 mm · 10.0.0.5:9100", the sizes in plain whole millimetres.
QString printerSubtitle(const PrinterProfile &profile, const Translator &translator);

} // namespace corvanta
