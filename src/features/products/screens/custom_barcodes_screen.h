#pragma once

#include <QWidget>

#include <optional>

class QStackedWidget;

namespace corvanta {

class CustomBarcodesModel;
class CustomBarcodesProvider;
class PaginationBar;
struct AppContext;

// "/custom-barcodes": the barcodes the shop made for its products, searched and paged.
class CustomBarcodesScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CustomBarcodesScreen(AppContext &app, QWidget *parent = nullptr);
    CustomBarcodesProvider &provider() const { return *_provider; }

private:
    void render();
    void checkStore();

    AppContext &_app;
    CustomBarcodesProvider *_provider;
    CustomBarcodesModel *_model;
    int _storeGeneration = 0;
    QStackedWidget *_body = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_errorSlot = nullptr;
    QWidget *_list = nullptr;
    QWidget *_empty = nullptr;
    PaginationBar *_pagination = nullptr;
};

} // namespace corvanta
