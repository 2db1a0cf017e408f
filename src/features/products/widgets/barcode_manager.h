#pragma once

#include "domain/barcode_records.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace corvanta {

class BarcodeManagerProvider;
class Router;
struct AppContext;

// The barcode section of a saved product's form: the product's barcodes, with adding (typed,
// scanned or generated), editing, deleting, choosing the primary one and printing stickers. Each
// change goes to the backend at once; the form's own save plays no part in it.
class BarcodeManager : public QWidget
{
    Q_OBJECT
public:
    struct Config
    {
        QString productId;
        bool isCustomBarcode = false;
        // Printed on stickers.
        QString productName;
        double sellingPrice = 0;
    };

    BarcodeManager(AppContext &app, Router *router, Config config, QWidget *parent = nullptr);

    BarcodeManagerProvider &provider() const { return *_provider; }

Q_SIGNALS:
    // The product's own barcode as the reloaded list says (none when it has no barcode left).
    void primaryBarcodeChanged(const std::optional<QString> &barcode);

private:
    QWidget *buildHeader();
    QWidget *buildAddButtons();
    QWidget *buildAddPanel();
    void render();
    void renderList();
    void renderAddPanel();
    QCoro::Task<> openScanner(bool forEditRow);
    QCoro::Task<> confirmDelete(ProductBarcode barcode);
    QCoro::Task<> printSticker(ProductBarcode barcode);
    QString text(const char *key) const;

    AppContext &_app;
    Router *_router;
    Config _config;
    BarcodeManagerProvider *_provider;
    QLabel *_count = nullptr;
    QWidget *_listSlot = nullptr;
    QVBoxLayout *_list = nullptr;
    QWidget *_addButtons = nullptr;
    QWidget *_addPanel = nullptr;
    QLabel *_generateNote = nullptr;
    QWidget *_draftCodeRow = nullptr;
    QLineEdit *_draftBarcode = nullptr;
    QLineEdit *_draftLabel = nullptr;
    QCheckBox *_makePrimary = nullptr;
    QVBoxLayout *_submitSlot = nullptr;
    std::optional<QString> _shownEditId;
};

} // namespace corvanta
