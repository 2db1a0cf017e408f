/*
 * Draws a barcode sticker for one product, prints it and saves it as a PDF. content() gathers the
 * texts, fontFamilies() finds the faces they need, and the layout built from both feeds the
 * preview, the saved file and the system print jobs. build() has to succeed before the dialog or
 * the download does anything, as both test _pdf. Results come back as signals, and after a wait
 * the coroutines test a guarded pointer before they touch the provider again.
 */
#include "features/products/providers/print_sticker_provider.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/platform/file_selector.h"
#include "core/platform/system_printing.h"
#include "core/printing/pdf_fallback_fonts.h"
#include "core/printing/print_failure.h"
#include "core/printing/print_service.h"
#include "core/printing/printer_prefs.h"
#include "core/providers/auth_provider.h"
#include "core/shop/money_format.h"

#include <QBuffer>
#include <QFont>
#include <QPointer>
#include <QSaveFile>

#include <stdexcept>

namespace corvanta {

namespace {

QString jobName(const QString &barcode)
{
    return QStringLiteral("barcode-") + barcode;
}

// The default face, then the faces of the scripts the sticker's texts need.
QCoro::Task<QStringList> fontFamilies(StickerContent sticker)
{
    // The barcode is left out, so its characters do not influence which fallback fonts are loaded.
    const QStringList texts{sticker.productName, sticker.priceText, sticker.shopName};
    QSet<PdfScript> scripts = pdfScriptsForText(texts).scripts;
    const PdfFallbackFonts fallback = co_await loadPdfFonts(std::move(scripts));
    // Order matters: the application's default family stays first and the fallbacks follow, each
    // family once.
    QStringList families{QFont().family()};
    for (const QFont &font : fallback.fonts) {
        if (!families.contains(font.family()))
            families.append(font.family());
    }
    co_return families;
}

} // namespace

PrintStickerProvider::PrintStickerProvider(AppContext &app, QString productName, QString barcode,
                                           double price, QObject *parent)
    : QObject(parent)
    , _app(app)
    , _productName(std::move(productName))
    , _barcode(std::move(barcode))
    , _price(price)
{
    // Only changes are followed here; the printer is first read when loadPrinter() is called.
    if (_app.printerPrefs)
        connect(_app.printerPrefs, &PrinterPrefs::changed, this,
                &PrintStickerProvider::loadPrinter);
}

QString PrintStickerProvider::priceText() const
{
    // The app's format must be set by now, as it is dereferenced without a test.
    return formatMoney(_price, *_app.format);
}

QString PrintStickerProvider::shopName() const
{
    // Signed out, without an active store, or with an active id missing from the list, the name is
    // an empty string.
    if (!_app.auth || !_app.auth->activeStoreId())
        return QString();
    for (const StoreInfo &store : _app.auth->stores()) {
        if (store.id == *_app.auth->activeStoreId())
            return store.name;
    }
    return QString();
}

QString PrintStickerProvider::fileName() const
{
    // A Code 128 code may hold characters that no file name can.
    QString safe = _barcode;
    // Works on a copy, so the sticker and the print job keep the real code. For example "A/B:1"
    // gives "barcode-A_B_1.pdf"; control characters below 0x20 become underscores too.
    for (QChar &c : safe) {
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    return jobName(safe) + QStringLiteral(".pdf");
}

StickerContent PrintStickerProvider::content() const
{
    return {_productName, _barcode, priceText(), shopName()};
}

void PrintStickerProvider::loadPrinter()
{
    _printer =
        _app.printerPrefs ? _app.printerPrefs->defaultPrinter(PrinterRole::label) : std::nullopt;
    // Tells "not read yet" from "read, and no default label printer is set", which both leave
    // _printer empty.
    _printerLoaded = true;
    Q_EMIT changed();
}

QCoro::Task<> PrintStickerProvider::build()
{
    if (_builtOnce)
        co_return;
    // Set before the first wait, so a second call made while the fonts load returns at once. It is
    // not cleared on failure: a sticker is tried once per provider.
    _builtOnce = true;
    QPointer self(this);
    try {
        const StickerContent sticker = content();
        const QStringList families = co_await fontFamilies(sticker);
        if (!self)
            co_return;
        const PdfLayout layout = stickerPdfLayout(sticker, families);
        QByteArray pdf = writeStickerPdf(layout);
        QImage preview = renderStickerPicture(sticker, families);
        // Both results are stored only after the PDF and the picture were made. If either step
        // throws, _pdf stays empty, canRun() stays false and the preview counts as failed.
        _pdf = std::move(pdf);
        _preview = std::move(preview);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("sticker preview"));
        if (!self)
            co_return;
        _previewFailed = true;
    }
    Q_EMIT changed();
}

QCoro::Task<> PrintStickerProvider::print()
{
    QPointer self(this);
    // Reads the preference again so that the job goes to the printer that is the default now.
    loadPrinter();
    if (!_printer) {
        co_await printViaDialog();
        co_return;
    }
    // A copy, because a settings change during the wait can replace _printer; sent() then still
    // names the printer this job went to.
    const PrinterProfile profile = *_printer;
    std::optional<QString> failureKey;
    try {
        co_await printOn(profile);
    } catch (const PrintFailure &failure) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("sticker print"));
        // The key is carried out of the handler so that the signal is sent after the check that
        // the provider still exists. Only PrintFailure is turned into a signal; other exceptions
        // go on to whoever awaits print().
        failureKey = failure.i18nKey();
    }
    if (!self)
        co_return;
    if (failureKey)
        Q_EMIT printFailed(*failureKey);
    else
        Q_EMIT sent(profile.name);
}

QCoro::Task<> PrintStickerProvider::printOn(PrinterProfile profile)
{
    // Printers outside the operating system's printing get the plain texts through the print
    // service. System printers get the finished page layout further down.
    if (profile.transport != PrinterTransportType::system) {
        QString barcode = _barcode;
        QString name = _productName;
        std::optional<QString> price = priceText();
        std::optional<QString> shop = shopName();
        co_await _app.printService->printLabelTo(std::move(profile), std::move(barcode),
                                                 std::move(name), std::move(price),
                                                 std::move(shop));
        co_return;
    }
    SystemPrinting *printing = _app.systemPrinting;
    if (!printing)
        throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no system printing"));
    QPointer self(this);
    const StickerContent sticker = content();
    const QStringList families = co_await fontFamilies(sticker);
    // Returns without printing when the provider went away while the fonts loaded. print() then
    // finds its own pointer null and sends no signal.
    if (!self)
        co_return;
    PdfLayout layout = stickerPdfLayout(sticker, families);
    SystemPrinter printer{profile.address, profile.name};
    QString name = jobName(_barcode);
    PdfPageFormat page = stickerPageFormat();
    const bool taken = co_await printing->printDirect(std::move(printer), std::move(name),
                                                      std::move(page), std::move(layout));
    // A job the spooler refused was not printed: never report it as sent.
    if (!taken)
        throw PrintFailure(PrintFailureCode::writeFailed, QStringLiteral("spooler refused"));
}

QCoro::Task<> PrintStickerProvider::printViaDialog()
{
    // Covers print() without a default printer too: until build() has succeeded, no dialog opens.
    // The PDF only serves as the sign of that, since the dialog job makes its own layout.
    if (!_pdf)
        co_return;
    AppContext &app = _app;
    StickerContent sticker = content();
    co_await printStickerViaDialog(app, std::move(sticker));
}

QCoro::Task<> PrintStickerProvider::download()
{
    if (!_pdf || !_app.fileSelector)
        co_return;
    QPointer self(this);
    // This copy keeps the bytes available to the coroutine while the file dialog is open.
    const QByteArray pdf = *_pdf;
    FileSelector *selector = _app.fileSelector;
    QString title = _app.translator->tr(QStringLiteral("barcode.download"));
    QString suggested = fileName();
    QStringList filters{QStringLiteral("PDF (*.pdf)")};
    const QString path =
        co_await selector->saveFile(std::move(title), std::move(suggested), std::move(filters));
    // An empty path ends the download with neither saved() nor saveFailed().
    if (!self || path.isEmpty())
        co_return;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed or short
    // write leaves a file already at that path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
        ErrorReporter::report(
            std::make_exception_ptr(std::runtime_error("the sticker could not be saved: " +
                                                       file.errorString().toStdString())),
            QStringLiteral("sticker download"));
        Q_EMIT saveFailed();
        co_return;
    }
    Q_EMIT saved();
}

QCoro::Task<> printStickerViaDialog(AppContext &app, StickerContent sticker)
{
    SystemPrinting *printing = app.systemPrinting;
    if (!printing)
        co_return;
    // The app is held by reference and its printing object by pointer across this wait, so both
    // must outlive the job.
    const QStringList families = co_await fontFamilies(sticker);
    PdfLayout layout = stickerPdfLayout(sticker, families);
    QString name = jobName(sticker.barcode);
    co_await printing->printWithDialog(std::move(name), std::move(layout));
}

} // namespace corvanta
