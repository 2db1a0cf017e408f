#pragma once

#include "core/keyboard/wedge_scanner_mixin.h"
#include "domain/product.h"

#include <QWidget>

#include <QCoroTask>

class QStackedWidget;
class QLabel;
class QPushButton;

namespace corvanta {

class PageActionBinding;
class PaginationBar;
class ProductTableModel;
class ProductsProvider;
class ResponsiveTableOrCards;
class Router;
class RowCursor;
class ScanningOverlay;
class StatCard;
struct AppContext;
enum class ProductAction;

// The catalogue of the active store at "/products": two figure cards, a search, the page of
// products as a table on wide windows and as cards below, paging, and the way to add, edit, copy
// and delete products. A code from a keyboard-wedge scanner opens the new-product form for it.
class ProductsScreen : public QWidget, private WedgeScannerMixin
{
    Q_OBJECT
public:
    static constexpr int kTableFrom = 1024;

    ProductsScreen(AppContext &app, Router &router, QString status, QWidget *parent = nullptr);
    ~ProductsScreen() override;

    ProductsProvider &provider() const { return *_provider; }
    RowCursor &rowCursor() const { return *_cursor; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitListHeight();
    void onWedgeScan(const QString &code) override;
    void onWedgeScanningChanged() override;

    QWidget *buildHeader();
    QWidget *buildStats();
    QWidget *buildListCard();
    QWidget *buildEmptyState();
    void render();
    void renderStats();
    void checkStore();
    void openNew();
    void openEdit(const Product &product);
    void openCopy(const Product &product);
    void onAction(int row, ProductAction action);
    QCoro::Task<> confirmDelete(Product product);

    AppContext &_app;
    Router &_router;
    ProductsProvider *_provider;
    ProductTableModel *_model;
    RowCursor *_cursor;
    PageActionBinding *_actions;
    QStackedWidget *_body = nullptr;
    QWidget *_loading = nullptr;
    QWidget *_errorSlot = nullptr;
    QWidget *_listPage = nullptr;
    QWidget *_empty = nullptr;
    QLabel *_emptyText = nullptr;
    QPushButton *_clearFilter = nullptr;
    ResponsiveTableOrCards *_list = nullptr;
    PaginationBar *_pagination = nullptr;
    QWidget *_stats = nullptr;
    ScanningOverlay *_scanningOverlay = nullptr;
    StatCard *_valueCard = nullptr;
    StatCard *_countCard = nullptr;
};

} // namespace corvanta
