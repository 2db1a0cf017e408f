#pragma once

#include "core/printing/printer_profile.h"
#include "core/printing/sticker_layout.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QObject>

#include <optional>

namespace corvanta {

struct AppContext;

// The sticker dialog's state: the sticker drawn once as PDF with its preview picture, the default
// label printer (followed as the printer settings change), and printing and saving. A print or a
// download may start while an earlier one still runs: each is a job of its own.
class PrintStickerProvider : public QObject
{
    Q_OBJECT

public:
    PrintStickerProvider(AppContext &app, QString productName, QString barcode, double price,
                         QObject *parent = nullptr);

    const QString &barcode() const { return _barcode; }
    const std::optional<QByteArray> &pdf() const { return _pdf; }
    const QImage &preview() const { return _preview; }
    bool previewFailed() const { return _previewFailed; }
    bool printerLoaded() const { return _printerLoaded; }
    const std::optional<PrinterProfile> &printer() const { return _printer; }
    // Print and download can start: once the sticker is drawn.
    bool canRun() const { return _pdf.has_value(); }

    // The price as money in the app's language; the active store's name or "".
    QString priceText() const;
    QString shopName() const;
    // "barcode-<code>.pdf", with the characters a file name cannot hold replaced.
    QString fileName() const;
    // What the sticker shows now.
    StickerContent content() const;

    void loadPrinter();
    // Draws the sticker once: the PDF and its preview picture arrive together.
    QCoro::Task<> build();
    // On the default label printer, else through the system print dialog.
    QCoro::Task<> print();
    QCoro::Task<> printViaDialog();
    QCoro::Task<> download();

Q_SIGNALS:
    void changed();
    void sent(const QString &printerName);
    // The translation key of a failed print on the label printer.
    void printFailed(const QString &key);
    void saved();
    // The file could not be written where the user chose.
    void saveFailed();

private:
    QCoro::Task<> printOn(PrinterProfile profile);

    AppContext &_app;
    QString _productName;
    QString _barcode;
    double _price;
    std::optional<QByteArray> _pdf;
    QImage _preview;
    bool _previewFailed = false;
    bool _builtOnce = false;
    std::optional<PrinterProfile> _printer;
    bool _printerLoaded = false;
};

// The sticker through the system print dialog. It needs nothing of the sticker dialog, so a
// message that outlives the dialog can still offer it.
QCoro::Task<> printStickerViaDialog(AppContext &app, StickerContent sticker);

} // namespace corvanta
