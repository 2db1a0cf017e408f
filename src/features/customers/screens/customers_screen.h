#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <array>

class QBoxLayout;
class QFrame;
class QLabel;
class QVBoxLayout;

namespace corvanta {

class CustomerRow;
class CustomersProvider;
class PaginationBar;
class Router;
class RowCursor;
class SearchField;
class StatCard;
struct AppContext;
struct Customer;

// The customer book of the active store: its figures, a searchable page of customers with their
// balances, and for each customer who owes the shop a payment and a reminder at hand.
class CustomersScreen : public QWidget
{
    Q_OBJECT
public:
    CustomersScreen(AppContext &app, Router &router, QWidget *parent = nullptr);

    CustomersProvider &provider() const { return *_provider; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    void render();
    void renderStats();
    void renderList();
    QWidget *listStandIn();
    void showRows();
    void makeRows();
    void showRowWidgets(bool shown);
    void showActiveRow();
    void renderFooter();
    void openRow(int row);
    void openCustomer(const QString &id);
    void remind(const Customer &customer);
    QCoro::Task<> addCustomer();
    QCoro::Task<> receivePayment(Customer customer);

    AppContext &_app;
    Router &_router;
    CustomersProvider *_provider;
    RowCursor *_cursor;
    QWidget *_content = nullptr;
    QBoxLayout *_stats = nullptr;
    // All customers, their balance, and those who owe; made with the page.
    std::array<StatCard *, 3> _statCards{};
    SearchField *_search = nullptr;
    QVBoxLayout *_list = nullptr;
    // What shows in place of the rows (a loader, an error, an empty book), if anything.
    QWidget *_standIn = nullptr;
    // The rows (and the rules between them) stay across loads, hidden while a stand-in shows, so
    // a reload that brings the same customers only brings their rows up to date.
    bool _rowsShown = true;
    QList<CustomerRow *> _rows;
    QList<QFrame *> _rules;
    QWidget *_footer = nullptr;
    QLabel *_caption = nullptr;
    PaginationBar *_pager = nullptr;
    int _builtWidthClass = -1;
};

} // namespace corvanta
