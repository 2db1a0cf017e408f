#pragma once

#include "domain/product.h"

#include <QWidget>

#include <QCoroTask>

class QBoxLayout;
class QLabel;
class QListView;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace corvanta {

class ActiveRowFrame;
class InventoryCardDelegate;
class InventoryFilterTab;
class InventoryKpiStrip;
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
    // "grid" or "list": the user's choice, shown from 768 logical pixels on (the grid below).
    const QString &view() const { return _view; }
    bool showsGrid() const;

private:
    QWidget *buildControls();
    QWidget *buildViewToggle();
    QWidget *buildEmptyState();
    QListView *buildGrid();
    void setView(const QString &view);
    void arrange(int windowWidth);
    void fitGrid();
    void render();
    void renderDescription();
    void checkStore();

    AppContext &_app;
    Router &_router;
    InventoryProvider *_provider;
    InventoryTableModel *_model;
    RowCursor *_cursor;
    PageActionBinding *_actions = nullptr;
    QList<InventoryFilterTab *> _tabs;
    QString _view = QStringLiteral("grid");
    int _windowWidth = 0;
    QVBoxLayout *_column = nullptr;
    QLabel *_description = nullptr;
    InventoryKpiStrip *_kpis = nullptr;
    QBoxLayout *_controls = nullptr;
    QWidget *_tools = nullptr;
    QWidget *_viewToggle = nullptr;
    QToolButton *_gridButton = nullptr;
    QToolButton *_listButton = nullptr;
    QListView *_grid = nullptr;
    InventoryCardDelegate *_cardDelegate = nullptr;
    ActiveRowFrame *_gridFrame = nullptr;
    QLabel *_hint = nullptr;
    QStackedWidget *_body = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_errorSlot = nullptr;
    QWidget *_empty = nullptr;
    ResponsiveTableOrCards *_list = nullptr;
    PaginationBar *_pagination = nullptr;
};

} // namespace corvanta
