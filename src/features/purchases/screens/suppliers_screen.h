#pragma once

#include <QWidget>

#include <QCoroTask>

class QStandardItemModel;
class QVBoxLayout;

namespace corvanta {

class PageActionBinding;
class ResponsiveTableOrCards;
class RowCursor;
class Router;
class SupplierBookProvider;
struct AppContext;

// The store's supplier book: figures of the whole book, a search over names and phones, and a
// row per supplier that opens its page.
class SuppliersScreen : public QWidget
{
    Q_OBJECT

public:
    SuppliersScreen(AppContext &app, Router &router, QWidget *parent = nullptr);

    SupplierBookProvider &book() const { return *_book; }
    ResponsiveTableOrCards *list() const { return _list; }
    RowCursor &cursor() const { return *_cursor; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    void render();
    void openRow(int row);
    void bindKeys();
    void followStore();
    QCoro::Task<> addSupplier();

    AppContext &_app;
    Router &_router;
    SupplierBookProvider *_book;
    QStandardItemModel *_rows;
    RowCursor *_cursor;
    PageActionBinding *_keys = nullptr;
    QWidget *_content = nullptr;
    QWidget *_stats = nullptr;
    QWidget *_bodyState = nullptr;
    ResponsiveTableOrCards *_list = nullptr;
    QVBoxLayout *_column = nullptr;
};

} // namespace corvanta
