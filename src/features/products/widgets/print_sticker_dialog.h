#pragma once

#include "core/widgets/sheet_dialog.h"

#include <QCoroTask>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace corvanta {

struct AppContext;
class PrintStickerProvider;
class Router;

// A price sticker for one barcode: its preview, the label printer it goes to, print and download.
class PrintStickerDialog : public SheetDialog
{
    Q_OBJECT

public:
    static constexpr int kMaximumWidth = 384;

    PrintStickerDialog(QWidget *context, AppContext &app, Router *router, QString barcode,
                       QString productName, double price);

    PrintStickerProvider &state() const { return *_state; }
    // Completes when the dialog closes.
    QCoro::Task<> run();

private:
    void render();
    void renderPreview();
    void renderPrinter();
    void showFailure(const QString &key);
    void openPrinterSettings();
    QString text(const char *key) const;

    AppContext &_app;
    Router *_router;
    PrintStickerProvider *_state;
    QLabel *_frame;
    QVBoxLayout *_printerSlot;
    QPushButton *_download;
    QPushButton *_print;
};

// Opens the sticker dialog over `context`; completes when it closes. The printer links go to the
// printers page through `router` and come back here.
QCoro::Task<> showPrintStickerDialog(QWidget *context, AppContext &app, Router *router,
                                     QString barcode, QString productName, double price);

} // namespace corvanta
