#pragma once

#include "domain/expense.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace corvanta {

class DateRangeFilterBar;
class ExpenseCard;
class ExpensesProvider;
class PaginationBar;
class PendingRecordList;
class Router;
class RowCursor;
class SearchField;
struct AppContext;

// The expense book of the active store: the totals of today, the week and the month, date
// presets with search and category filters, the expenses of the range as cards (with those still
// waiting in the outbox on top), and the ways to add, edit and delete expenses and to keep the
// categories.
class ExpensesScreen : public QWidget
{
    Q_OBJECT
public:
    ExpensesScreen(AppContext &app, Router &router, QWidget *parent = nullptr);

    ExpensesProvider &provider() const { return *_provider; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    void render();
    void renderStats();
    void renderFilters();
    void renderRangeLine();
    void renderList();
    void showStandIn(const QString &shown);
    void renderCards();
    ExpenseCard *newCard(int row, bool mayDelete);
    QWidget *buildPendingList();
    QWidget *buildEmptyView();
    void openRow(int row);
    QCoro::Task<> tapPreset(QString preset);
    QCoro::Task<> pickCustomDays();
    QCoro::Task<> openFilterSheet();
    QCoro::Task<> openForm(std::optional<Expense> editing);
    QCoro::Task<> openManager();
    QCoro::Task<> removeExpense(Expense expense);

    AppContext &_app;
    Router &_router;
    ExpensesProvider *_provider;
    RowCursor *_cursor;
    DateRangeFilterBar *_filterBar;
    int _widthClass = -1;
    QWidget *_content = nullptr;
    QWidget *_stats = nullptr;
    QWidget *_presets = nullptr;
    QWidget *_filterExtras = nullptr;
    QWidget *_rangeSlot = nullptr;
    QWidget *_filterPanel = nullptr;
    SearchField *_search = nullptr;
    QLabel *_rangeCount = nullptr;
    QLabel *_rangeTotal = nullptr;
    PendingRecordList *_pending = nullptr;
    QVBoxLayout *_list = nullptr;
    // What stands in the cards' place (loading, failed, empty), kept while it stays the same.
    QWidget *_standIn = nullptr;
    QString _standInShown;
    // The cards by position; drawn again one by one while the page keeps its expenses in order.
    QList<ExpenseCard *> _cards;
    QStringList _cardsShape;
    PaginationBar *_pager = nullptr;
};

} // namespace corvanta
