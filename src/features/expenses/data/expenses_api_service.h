#pragma once

#include "domain/expense.h"
#include "domain/json.h"
#include "domain/paginated.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;

// What an expense list asks for: a category (none for all), a date range whose ends are sent as
// given (instants ending in "Z" or plain days), a page and a search already trimmed.
struct ExpenseQuery
{
    std::optional<QString> categoryId;
    std::optional<QString> from;
    std::optional<QString> to;
    int page = 1;
    QString search;
};

// The values of one expense as the backend takes them.
struct ExpenseFields
{
    QString categoryId;
    double amount = 0;
    QString notes;
    QString expenseDate;
};

// The expense book's backend requests. Ids travel as one encoded path segment and query values
// fully encoded; amounts leave in whole cents. Failures reach the caller: ApiException from the
// client, MalformedResponseException for a bad answer.
class ExpensesApiService
{
public:
    static constexpr int kPageSize = 20;

    explicit ExpensesApiService(ApiClient &client)
        : _client(&client)
    {}

    QCoro::Task<Paginated<Expense>> getExpenses(ExpenseQuery query) const;
    QCoro::Task<ExpenseSummary> getSummary(std::optional<QString> from,
                                           std::optional<QString> to) const;
    QCoro::Task<JsonArray> getCategoriesRaw(bool includeArchived = false) const;
    // Archived categories included, in the server's order.
    QCoro::Task<QList<ExpenseCategory>> getCategories() const;
    // Empty notes are left out. The same offline sync id on a retry lets the server recognise an
    // expense it already took.
    QCoro::Task<> createExpense(ExpenseFields fields, QString offlineSyncId) const;
    // Notes are always sent, so that clearing them is saved.
    QCoro::Task<> updateExpense(QString id, ExpenseFields fields) const;
    QCoro::Task<> deleteExpense(QString id) const;
    QCoro::Task<ExpenseCategory> createCategory(QString color, QString name) const;
    QCoro::Task<> updateCategory(QString id, QString color, QString name) const;
    QCoro::Task<> archiveCategory(QString id) const;
    QCoro::Task<> restoreCategory(QString id) const;

    // The body of a new expense, as the outbox sends it too.
    static JsonObject expenseBody(const ExpenseFields &fields, bool keepEmptyNotes);

private:
    ApiClient *_client;
};

} // namespace corvanta
