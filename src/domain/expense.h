#pragma once

#include "domain/json.h"

#include <QString>

#include <optional>

namespace corvanta {

// The category embedded in an expense.
struct ExpenseCategoryRef
{
    QString name;
    QString color;
    std::optional<QString> slug;

    static ExpenseCategoryRef fromJson(const JsonObject &json);
};

struct Expense
{
    QString id;
    std::optional<QString> userName;
    QString categoryId;
    std::optional<ExpenseCategoryRef> category;
    double amount = 0;
    // A tender code.
    QString paymentMethod;
    std::optional<QString> notes;
    // The backend's text, not read as a date.
    QString expenseDate;

    static Expense fromJson(const JsonObject &json);
};

struct ExpenseCategory
{
    QString id;
    QString name;
    // A colour name of the expense screens.
    QString color;
    std::optional<QString> slug;
    bool isDefault = false;
    bool isArchived = false;
    std::optional<qint64> expenseCount;

    static ExpenseCategory fromJson(const JsonObject &json);
};

struct ExpenseSummary
{
    double total = 0;
    qint64 count = 0;

    static ExpenseSummary fromJson(const JsonObject &json);
};

} // namespace corvanta
