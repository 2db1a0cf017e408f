#pragma once

#include "core/providers/load_status.h"
#include "domain/expense.h"
#include "features/expenses/data/expenses_api_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <utility>

namespace corvanta {

struct AppContext;

// The answer of recording an expense: no error on success; queued while it waits in the outbox.
struct ExpenseSaveResult
{
    std::optional<QString> error;
    bool queued = false;
};

// A date range as the backend takes it; a missing end leaves that side open.
using ExpenseRange = std::pair<std::optional<QString>, std::optional<QString>>;

// The expense book's state: the filters of the list (a date preset or a custom range, a category,
// a search, the page), the page shown with its counts, the fixed summaries of today, the week and
// the month, and the store's categories. The list load and the summaries-and-categories load each
// drop the answers of their older loads, so the newest filters win.
class ExpensesProvider : public QObject
{
    Q_OBJECT
public:
    static const QStringList &presets();

    // Starts both loads at once. `shopTimeZone` is the zone whose wall clock the presets follow.
    ExpensesProvider(AppContext &app, QString shopTimeZone, QObject *parent = nullptr);

    const QString &shopTimeZone() const { return _shopTimeZone; }
    const QString &preset() const { return _preset; }
    const QString &customFrom() const { return _customFrom; }
    const QString &customTo() const { return _customTo; }
    const QString &categoryFilter() const { return _categoryFilter; }
    const QString &search() const { return _search; }
    int page() const { return _page; }
    const QList<Expense> &expenses() const { return _expenses; }
    qint64 total() const { return _total; }
    int totalPages() const { return _totalPages; }
    double filteredTotal() const { return _filteredTotal; }
    const std::optional<ExpenseSummary> &todaySummary() const { return _todaySummary; }
    const std::optional<ExpenseSummary> &weekSummary() const { return _weekSummary; }
    const std::optional<ExpenseSummary> &monthSummary() const { return _monthSummary; }
    const std::optional<ExpenseSummary> &rangeSummary() const { return _rangeSummary; }
    const QList<ExpenseCategory> &categories() const { return _categories; }
    QList<ExpenseCategory> activeCategories() const;
    bool loading() const { return _status.loading(); }
    bool loaded() const { return _status.hasAnswered(); }
    const std::optional<QString> &error() const { return _status.error(); }
    const std::optional<QString> &lastError() const { return _lastError; }

    // Never fail.
    QCoro::Task<> fetch();
    QCoro::Task<> fetchStatic();
    QCoro::Task<> refresh();
    ExpenseRange rangeForPreset(const QString &preset) const;
    bool hasActiveFilters() const;
    // Archived categories included; fails with the client's failure.
    QCoro::Task<QList<ExpenseCategory>> fetchAllCategories();

    void setPreset(const QString &preset);
    void applyCustomRange(const QString &from, const QString &to);
    void setCustomRange(const QString &from, const QString &to);
    void setSearch(const QString &text);
    void setCategoryFilter(const QString &id);
    void setPage(int page);
    void clearFilters();

    // Through the outbox while a store is active, else straight to the backend; never fails.
    QCoro::Task<ExpenseSaveResult> createExpense(ExpenseFields fields, QString fallbackError);
    // These go to the backend; on failure they leave the words in lastError() and answer false.
    QCoro::Task<bool> updateExpense(QString id, ExpenseFields fields);
    QCoro::Task<bool> deleteExpense(QString id);
    QCoro::Task<std::optional<ExpenseCategory>> createCategory(QString color, QString name);
    QCoro::Task<bool> updateCategory(QString id, QString color, QString name);
    QCoro::Task<bool> archiveCategory(QString id);
    QCoro::Task<bool> restoreCategory(QString id);

    void resetForStoreSwitch();

Q_SIGNALS:
    void changed();

private:
    void startFetch();
    QCoro::Task<> loadSummary(ExpenseRange range, std::optional<ExpenseSummary> *target,
                              LoadStatus::Ticket ticket);
    QCoro::Task<> loadCategories(LoadStatus::Ticket ticket);
    void noteWriteFailure(const std::exception_ptr &failure, const QString &context);

    AppContext &_app;
    ExpensesApiService _api;
    const QString _shopTimeZone;
    QString _preset = QStringLiteral("month");
    QString _customFrom;
    QString _customTo;
    QString _categoryFilter = QStringLiteral("ALL");
    QString _search;
    int _page = 1;
    QList<Expense> _expenses;
    qint64 _total = 0;
    int _totalPages = 1;
    double _filteredTotal = 0;
    std::optional<ExpenseSummary> _todaySummary;
    std::optional<ExpenseSummary> _weekSummary;
    std::optional<ExpenseSummary> _monthSummary;
    std::optional<ExpenseSummary> _rangeSummary;
    QList<ExpenseCategory> _categories;
    LoadStatus _status;
    std::optional<QString> _lastError;
    // Only its tickets count: the summaries and categories show no load state of their own.
    LoadStatus _staticStatus;
    // Kept until the backend took a direct post, so that a retry is recognised as the same expense.
    QString _offlineSyncId;
};

} // namespace corvanta
