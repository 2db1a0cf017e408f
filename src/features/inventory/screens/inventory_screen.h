#pragma once

#include "domain/product.h"

#include <QWidget>

#include <QCoroTask>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace corvanta {

class InventoryProvider;
class InventoryTableModel;
class PageActionBinding;
class PaginationBar;
class ResponsiveTableOrCards;
class Router;
class RowCursor;
struct AppContext;

// "/inventory": the stock of the active store from the offline catalogue, by tab (all, low, out),
// search and sort, a page at a time. Opening a product opens the stock adjustment.
class InventoryScreen : public QWidget
{
    Q_OBJECT
public:
    InventoryScreen(AppContext &app, Router &router, QString filter, QString search,
                    QWidget *parent = nullptr);

    InventoryProvider &provider() const { return *_provider; }
    RowCursor &rowCursor() const { return *_cursor; }
    // The one way a product's stock adjustment opens from here.
    QCoro::Task<> openAdjust(Product product);

private:
    QWidget *buildControls();
    void render();
    void checkStore();

    AppContext &_app;
    Router &_router;
    InventoryProvider *_provider;
    InventoryTableModel *_model;
    RowCursor *_cursor;
    PageActionBinding *_actions = nullptr;
    QList<QPushButton *> _tabs;
    QLabel *_hint = nullptr;
    QStackedWidget *_body = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_errorSlot = nullptr;
    QWidget *_empty = nullptr;
    ResponsiveTableOrCards *_list = nullptr;
    PaginationBar *_pagination = nullptr;
};

} // namespace corvanta
