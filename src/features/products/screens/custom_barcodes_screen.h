#pragma once

#include <QWidget>

#include <optional>

class QStackedWidget;

namespace corvanta {

class CustomBarcodesModel;
class CustomBarcodesProvider;
class PaginationBar;
class Router;
struct AppContext;

// "/custom-barcodes": the barcodes the shop made for its products, searched and paged.
class CustomBarcodesScreen : public QWidget
{
    Q_OBJECT
public:
    CustomBarcodesScreen(AppContext &app, Router *router, QWidget *parent = nullptr);
    CustomBarcodesProvider &provider() const { return *_provider; }

private:
    // The page's form by the window width: the margins change at 768, the pull to refresh goes
    // at 1024; a change of form builds the page anew.
    static int formOf(int windowWidth);
    void build(int windowWidth);
    QWidget *buildList();
    QWidget *buildEmptyState();
    void render();
    void checkStore();
    // The sticker dialog for the row's barcode, product name and selling price.
    void openSticker(int row);

    AppContext &_app;
    Router *_router;
    CustomBarcodesProvider *_provider;
    CustomBarcodesModel *_model;
    int _storeGeneration = 0;
    int _form = -1;
    QWidget *_content = nullptr;
    QStackedWidget *_body = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_errorSlot = nullptr;
    QWidget *_list = nullptr;
    QWidget *_empty = nullptr;
    PaginationBar *_pagination = nullptr;
};

} // namespace corvanta
