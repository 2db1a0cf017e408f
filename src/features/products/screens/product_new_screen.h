#pragma once

#include "core/keyboard/wedge_scanner_mixin.h"
#include "features/products/data/product_form_data.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ProductForm;
class ProductFormPage;
class ProductFormProvider;
class Router;
class ScannerPortal;
class ScanningOverlay;
class WindowSize;
struct AppContext;

// "/products/new": a new product, empty, for a scanned code (its name filled from the backend's
// lookup) or as a copy of another product. After the create it goes back where it was sent from,
// with the new product's barcode as "addBarcode", or to the product list. A code from a
// keyboard-wedge scanner, or from the camera that narrow windows offer, starts it over for that
// code.
class ProductNewScreen : public QWidget, private WedgeScannerMixin
{
    Q_OBJECT
public:
    struct Inputs
    {
        std::optional<QString> barcode;
        std::optional<QString> clone;
    };

    ProductNewScreen(AppContext &app, Router &router, Inputs inputs, QWidget *parent = nullptr);
    ~ProductNewScreen() override;

    ProductForm *form() const { return _form; }
    bool isPrefilling() const { return _prefilling; }
    bool isScannerOpen() const { return _scannerOpen; }

private:
    void onWedgeScan(const QString &code) override;
    void onWedgeScanningChanged() override;
    void handleCameraScan(const QString &code);
    void applyScannedBarcode(const QString &code);
    void setScannerOpen(bool open);
    // The camera, below the desktop width: the barcode field's scan button and the scanner page.
    void offerCamera();
    bool isWide() const;

    QCoro::Task<> loadPrefill();
    QCoro::Task<> create(ProductFormData values);
    QCoro::Task<> cancel();
    void showForm(ProductFormData values);
    // Where to go afterwards: the "returnTo" of the location when it is a page of the
    // application, else the product list.
    QString backTarget() const;
    bool hasReturnTarget() const;

    AppContext &_app;
    Router &_router;
    Inputs _inputs;
    ProductFormProvider *_provider;
    ProductFormPage *_page;
    ProductForm *_form = nullptr;
    bool _prefilling = false;
    bool _scannerOpen = false;
    WindowSize *_window;
    ScannerPortal *_scannerPortal;
    ScanningOverlay *_scanningOverlay;
};

} // namespace corvanta
