#pragma once

#include "domain/product.h"
#include "features/products/data/product_form_data.h"

#include <QWidget>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ProductForm;
class ProductFormPage;
class ProductFormProvider;
class Router;
struct AppContext;

// "/products/:id/edit": loads one product and saves its changes, stock excepted (stock changes
// only through stock adjustments). Leaves for the return target, else the product list.
class ProductEditScreen : public QWidget
{
    Q_OBJECT
public:
    ProductEditScreen(AppContext &app, Router &router, QString id, QWidget *parent = nullptr);

    ProductForm *form() const { return _form; }
    bool isLoading() const;

private:
    QCoro::Task<> fetch();
    QCoro::Task<> save(ProductFormData values);
    QCoro::Task<> cancel();
    void showLoadState();
    void showProduct(const Product &product);
    void showError(const QString &message);

    AppContext &_app;
    Router &_router;
    QString _productId;
    ProductFormProvider *_provider;
    ProductFormPage *_page;
    ProductForm *_form = nullptr;
};

} // namespace corvanta
