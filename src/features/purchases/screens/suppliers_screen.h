#pragma once

#include <QWidget>

#include <QCoroTask>

#include <array>
#include <optional>

class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QVBoxLayout;

namespace corvanta {

class PageActionBinding;
class ResponsiveTableOrCards;
class RowCursor;
class Router;
class StatCard;
class SupplierBookProvider;
class WindowSize;
struct AppContext;
struct Supplier;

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
    void renderStats();
    QWidget *emptyBook();
    // The add button, or none for a user who may not add suppliers.
    QPushButton *addButton(const QString &objectName);
    QString detailLine(const Supplier &supplier, bool wide) const;
    void describe(QStandardItem &item, const Supplier &supplier, bool wide) const;
    void openRow(int row);
    void callRow(int row);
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
    std::array<StatCard *, 3> _statCards{};
    // The width class the cards were placed for: a desk lays them in a row, a phone in two.
    std::optional<bool> _statsWide;
    QWidget *_bodyState = nullptr;
    ResponsiveTableOrCards *_list = nullptr;
    QVBoxLayout *_column = nullptr;
    QVBoxLayout *_panel = nullptr;
    WindowSize *_windowSize = nullptr;
    bool _wasWide = false;
};

} // namespace corvanta
