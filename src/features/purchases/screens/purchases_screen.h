#pragma once

#include "core/widgets/day_selection.h"

#include <QWidget>

#include <QCoroTask>

class QStandardItemModel;
class QVBoxLayout;

namespace corvanta {

class PageActionBinding;
class PaginationBar;
class PurchasesProvider;
class RowCursor;
class ResponsiveTableOrCards;
class Router;
struct AppContext;

// The store's stock purchases: figures, period, status and search, one page of purchases, and
// the choice of several unpaid purchases to pay in one go.
class PurchasesScreen : public QWidget
{
    Q_OBJECT

public:
    PurchasesScreen(AppContext &app, Router &router, QWidget *parent = nullptr);

    PurchasesProvider &provider() const { return *_provider; }
    ResponsiveTableOrCards *list() const { return _list; }
    RowCursor &cursor() const { return *_cursor; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    bool mayPay() const;
    QWidget *pendingPurchases();
    QCoro::Task<> discardPending(qint64 rowId);
    std::optional<DateRange> customRange() const;
    QString customRangeText() const;
    QCoro::Task<> pickCustomRange();
    void render();
    void renderStats();
    void renderFilters();
    void renderSelectionBar();
    void renderBody();
    void openRow(int row);
    void longPressRow(int row);
    void bindKeys();
    void followStore();
    QCoro::Task<> paySelection();

    AppContext &_app;
    Router &_router;
    PurchasesProvider *_provider;
    QStandardItemModel *_rows;
    RowCursor *_cursor;
    PageActionBinding *_keys = nullptr;
    ResponsiveTableOrCards *_list = nullptr;
    PaginationBar *_pages = nullptr;
    QWidget *_stats = nullptr;
    QWidget *_filters = nullptr;
    QWidget *_selectionBar = nullptr;
    QWidget *_content = nullptr;
    QWidget *_bodyState = nullptr;
    QVBoxLayout *_column = nullptr;
    bool _wideStats = true;
};

} // namespace corvanta
