#pragma once

#include <QWidget>

#include <QCoroTask>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace corvanta {

class ActiveRowFrame;
class BulkPayBar;
class DateRangeFilterBar;
class PageActionBinding;
class PaginationBar;
class PendingRecordList;
class PurchaseListDelegate;
class PurchaseListModel;
class PurchaseListView;
class PurchasesProvider;
class RowCursor;
class Router;
class SearchField;
struct AppContext;

// The store's stock purchases: figures, period, status and search, one page of purchase cards,
// the purchases still in the outbox, and the choice of several unpaid purchases to pay in one go.
class PurchasesScreen : public QWidget
{
    Q_OBJECT

public:
    PurchasesScreen(AppContext &app, Router &router, QWidget *parent = nullptr);

    PurchasesProvider &provider() const { return *_provider; }
    RowCursor &cursor() const { return *_cursor; }
    PurchaseListView *list() const { return _list; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    QWidget *header();
    QWidget *filterRow();
    QWidget *presetPills();
    QWidget *rangeRow();
    PendingRecordList *pendingPurchases(QWidget *placeholder);
    void buildList(QVBoxLayout *column);
    QCoro::Task<> discardPending(qint64 rowId);
    QCoro::Task<> tapPreset(QString preset);

    void render();
    void renderStats();
    void renderFilters();
    void renderRangeRow();
    void renderList();
    void renderBulkBar();
    void placeBulkBar();
    void showActiveRow();

    void openRow(int row);
    void longPressRow(int row);
    void bindKeys();
    void followStore();
    QCoro::Task<> paySelection();

    AppContext &_app;
    Router &_router;
    PurchasesProvider *_provider;
    PurchaseListModel *_model;
    RowCursor *_cursor;
    PageActionBinding *_keys = nullptr;
    BulkPayBar *_bulkBar;
    DateRangeFilterBar *_filterBar;
    int _widthClass = -1;

    // The page as built for the width class; rebuilt when the class or the language changes.
    QWidget *_content = nullptr;
    QVBoxLayout *_column = nullptr;
    QWidget *_stats = nullptr;
    QScrollArea *_presetScroll = nullptr;
    QWidget *_presets = nullptr;
    QWidget *_filterExtras = nullptr;
    QWidget *_filterPanel = nullptr;
    QLabel *_rangeCount = nullptr;
    QLabel *_rangeTotal = nullptr;
    QPushButton *_selectToPay = nullptr;
    SearchField *_search = nullptr;
    QWidget *_loader = nullptr;
    QVBoxLayout *_emptySlot = nullptr;
    PendingRecordList *_pending = nullptr;
    PurchaseListView *_list = nullptr;
    PurchaseListDelegate *_delegate = nullptr;
    ActiveRowFrame *_frame = nullptr;
    PaginationBar *_pages = nullptr;
};

} // namespace corvanta
