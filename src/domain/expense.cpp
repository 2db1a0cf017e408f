/*
 * Builds the expense records from decoded JSON objects. Each reader starts from a
 * default-constructed struct and fills it through the JsonReader helpers, giving some members a
 * fallback value. An expense may carry its category as a nested object, which goes through
 * ExpenseCategoryRef::fromJson; the stand-alone category and the summary are read without the
 * others.
 */
#include "domain/expense.h"

#include "domain/json_reader.h"

namespace corvanta {

ExpenseCategoryRef ExpenseCategoryRef::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    str(json, "id", QString());
    ExpenseCategoryRef category;
    category.name = str(json, "name", QString());
    category.color = str(json, "color", QStringLiteral("slate"));
    category.slug = strOrNull(json, "slug");
    flag(json, "isDefault", false);
    flag(json, "isArchived", false);
    return category;
}

Expense Expense::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    Expense expense;
    expense.id = str(json, "id");
    str(json, "storeId", QString());
    str(json, "userId", QString());
    expense.userName = strOrNull(json, "userName");
    expense.categoryId = str(json, "categoryId", QString());
    // Without a nested object the optional stays empty, while categoryId is filled on its own, so
    // callers must handle an id with no category beside it.
    if (const std::optional<JsonObject> category = objOrNull(json, "category"))
        expense.category = ExpenseCategoryRef::fromJson(*category);
    expense.amount = dbl(json, "amount", 0.0);
    expense.paymentMethod = str(json, "paymentMethod", QStringLiteral("CASH"));
    expense.notes = strOrNull(json, "notes");
    expense.expenseDate = str(json, "expenseDate", QString());
    str(json, "createdAt", QString());
    return expense;
}

ExpenseCategory ExpenseCategory::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    ExpenseCategory category;
    category.id = str(json, "id");
    str(json, "storeId", QString());
    category.name = str(json, "name", QString());
    category.color = str(json, "color", QStringLiteral("slate"));
    category.slug = strOrNull(json, "slug");
    category.isDefault = flag(json, "isDefault", false);
    category.isArchived = flag(json, "isArchived", false);
    integer(json, "sortOrder", 0);
    // Kept optional, so that an absent count stays distinct from a count of zero.
    category.expenseCount = integerOrNull(json, "expenseCount");
    return category;
}

ExpenseSummary ExpenseSummary::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    ExpenseSummary summary;
    summary.total = dbl(json, "total", 0.0);
    summary.count = integer(json, "count", 0);
    return summary;
}

} // namespace corvanta
