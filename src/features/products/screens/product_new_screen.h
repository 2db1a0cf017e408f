#pragma once

#include "core/keyboard/wedge_scanner_mixin.h"
#include "core/services/products_api_service.h"
#include "features/products/data/product_form_data.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ProductForm;
class ProductFormPage;
class Router;
struct AppContext;

// "/products/new": a new product, empty, for a scanned code (its name filled from the backend's
// lookup) or as a copy of another product. After the create it goes back where it was sent from,
// with the new product's barcode as "addBarcode", or to the product list. A code from a
// keyboard-wedge scanner starts it over for that code.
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

private:
    void onWedgeScan(const QString &code) override;
    void onWedgeScanningChanged() override {}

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
    ProductsApiService _api;
    ProductFormPage *_page;
    ProductForm *_form = nullptr;
    bool _prefilling = false;
};

} // namespace corvanta
