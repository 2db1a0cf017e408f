/*
 * Turns expense and category operations into requests through ApiClient and decodes the answers
 * into domain objects. Each request method is a coroutine that builds a path and options, awaits
 * the client and, where the caller wants data, passes the body through a shape helper before
 * reading it. Arguments come by value so that they live in the coroutine's frame across the await.
 * Nothing is caught here, so an exception travels to whoever awaits the task. The only state is
 * the client pointer, and the client must outlive each running call.
 */
#include "features/expenses/data/expenses_api_service.h"

#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "core/shop/money.h"
#include "domain/json_body.h"
#include "domain/read_each.h"

namespace corvanta {

namespace {

const QString kExpenses = QStringLiteral("/expenses");
const QString kCategories = QStringLiteral("/expense-categories");

// The id is encoded so that a slash inside it does not add a path level. The part below is
// appended as it is, so it must be ready path text with its own leading slash.
QString itemPath(const QString &base, const QString &id, const QString &below = {})
{
    return base + QLatin1Char('/') + encodePathSegment(id) + below;
}

void addRange(ApiRequestOptions &options, const std::optional<QString> &from,
              const std::optional<QString> &to)
{
    // The two ends are independent: a missing one leaves its key out of the query, and the other
    // is still sent.
    if (from)
        options.query.append({QStringLiteral("from"), *from});
    if (to)
        options.query.append({QStringLiteral("to"), *to});
}

// Colour comes before name, here and in the public methods. Both are plain strings, so the
// compiler does not notice a swap.
JsonObject categoryBody(const QString &color, const QString &name)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("color"), color}};
}

} // namespace

JsonObject ExpensesApiService::expenseBody(const ExpenseFields &fields, bool keepEmptyNotes)
{
    JsonObject body{{QStringLiteral("categoryId"), fields.categoryId},
                    {QStringLiteral("amount"), toMoney(fields.amount)}};
    // With empty notes and keepEmptyNotes false the body has only categoryId, amount and
    // expenseDate; with true it also carries "notes" as an empty string.
    if (keepEmptyNotes || !fields.notes.isEmpty())
        body.insert(QStringLiteral("notes"), fields.notes);
    body.insert(QStringLiteral("expenseDate"), fields.expenseDate);
    return body;
}

QCoro::Task<Paginated<Expense>> ExpensesApiService::getExpenses(ExpenseQuery query) const
{
    ApiRequestOptions options;
    options.query = {{QStringLiteral("page"), QString::number(query.page)},
                     {QStringLiteral("limit"), QString::number(kPageSize)}};
    addRange(options, query.from, query.to);
    if (query.categoryId)
        options.query.append({QStringLiteral("categoryId"), *query.categoryId});
    // The search is not trimmed here: a text of blanks alone would be sent as a filter.
    if (!query.search.isEmpty())
        options.query.append({QStringLiteral("search"), query.search});
    // A named local lives in the coroutine's frame until the request is done, so the path stays
    // valid however the client holds it.
    const QString path = kExpenses;
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return Paginated<Expense>::fromJson(objectBody(answer.data, "expenses"), &Expense::fromJson);
}

QCoro::Task<ExpenseSummary> ExpensesApiService::getSummary(std::optional<QString> from,
                                                           std::optional<QString> to) const
{
    ApiRequestOptions options;
    addRange(options, from, to);
    const QString path = kExpenses + QStringLiteral("/summary");
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return ExpenseSummary::fromJson(objectBody(answer.data, "summary"));
}

// Gives the categories as plain JSON objects, where getCategories() gives typed ones. The
// includeArchived key is sent only when true, never as "false".
QCoro::Task<JsonArray> ExpensesApiService::getCategoriesRaw(bool includeArchived) const
{
    ApiRequestOptions options;
    if (includeArchived)
        options.query.append({QStringLiteral("includeArchived"), QStringLiteral("true")});
    const QString path = kCategories;
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    JsonArray list;
    // The array is put together from the checked objects in the order they came.
    for (const JsonObject &object : objectListBody(answer.data, "categories"))
        list.append(object);
    co_return list;
}

QCoro::Task<QList<ExpenseCategory>> ExpensesApiService::getCategories() const
{
    const QString path = kCategories;
    ApiRequestOptions options;
    // Makes the same request as getCategoriesRaw(true), so a caller who wants active categories
    // only has to filter the result.
    options.query.append({QStringLiteral("includeArchived"), QStringLiteral("true")});
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return readEach<ExpenseCategory>(objectListBody(answer.data, "categories"));
}

QCoro::Task<> ExpensesApiService::createExpense(ExpenseFields fields, QString offlineSyncId) const
{
    JsonObject body = expenseBody(fields, false);
    // Added here because expenseBody() knows no sync id. The caller supplies it and must pass the
    // same one again when retrying.
    body.insert(QStringLiteral("offlineSyncId"), offlineSyncId);
    ApiRequestOptions options{.body = JsonValue(body)};
    const QString path = kExpenses;
    co_await _client->post(path, std::move(options));
}

QCoro::Task<> ExpensesApiService::updateExpense(QString id, ExpenseFields fields) const
{
    // With true the body holds all four fields, so an edit sends the full set and not just what
    // changed.
    ApiRequestOptions options{.body = JsonValue(expenseBody(fields, true))};
    const QString path = itemPath(kExpenses, id);
    co_await _client->put(path, std::move(options));
}

QCoro::Task<> ExpensesApiService::deleteExpense(QString id) const
{
    const QString path = itemPath(kExpenses, id);
    co_await _client->del(path);
}

QCoro::Task<ExpenseCategory> ExpensesApiService::createCategory(QString color, QString name) const
{
    ApiRequestOptions options{.body = JsonValue(categoryBody(color, name))};
    const QString path = kCategories;
    const ApiResponse answer = co_await _client->post(path, std::move(options));
    // The answer is decoded so that the caller gets the category as the server stored it;
    // updateCategory() ignores its answer.
    co_return ExpenseCategory::fromJson(objectBody(answer.data, "category"));
}

QCoro::Task<> ExpensesApiService::updateCategory(QString id, QString color, QString name) const
{
    ApiRequestOptions options{.body = JsonValue(categoryBody(color, name))};
    const QString path = itemPath(kCategories, id);
    co_await _client->put(path, std::move(options));
}

// Archiving goes out as a DELETE on the category's own path, and restoreCategory() undoes it with
// a POST without a body, for id 7 to "/expense-categories/7/restore".
QCoro::Task<> ExpensesApiService::archiveCategory(QString id) const
{
    const QString path = itemPath(kCategories, id);
    co_await _client->del(path);
}

QCoro::Task<> ExpensesApiService::restoreCategory(QString id) const
{
    const QString path = itemPath(kCategories, id, QStringLiteral("/restore"));
    co_await _client->post(path);
}

} // namespace corvanta
