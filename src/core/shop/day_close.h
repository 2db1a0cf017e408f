#pragma once

#include "domain/json.h"

#include <QString>

#include <optional>

namespace corvanta {

// What goes into the cash that should be in the drawer at the end of the shop day.
struct CashParts
{
    double openingFloat = 0;
    double cashSales = 0;
    double cashOnCredit = 0; // cash taken on credit sales
    double cashCollections = 0;
    double cashExpenses = 0;
    double cashPurchases = 0;
};

// Float plus cash in, minus cash out, in whole cents.
double expectedCash(const CashParts &parts);

enum class DifferenceKind {
    over, // more cash than expected
    exact,
    short_, // less cash than expected ("short" is a keyword)
};

// The verdict on counted minus expected cash, after rounding to cents.
DifferenceKind differenceKind(double countedMinusExpected);

// The backend reads the numbers of these records leniently: absent or unreadable gives 0.

// A saved day close.
struct DayCloseRecord
{
    std::optional<QString> id;
    std::optional<QString> businessDate;
    double openingFloat = 0;
    double expectedCash = 0;
    double countedCash = 0;
    double difference = 0;
    std::optional<QString> notes;
    std::optional<QString> userName;

    static DayCloseRecord fromJson(const JsonObject &json);
};

// The cash movements of the shop day.
struct CashBreakdown
{
    double cashSales = 0;
    double cashOnCredit = 0;
    double cashCollections = 0;
    double cashExpenses = 0;
    double cashPurchases = 0;

    static CashBreakdown fromJson(const JsonObject &json);
};

// The answer of GET "/day-close".
struct DayCloseState
{
    std::optional<DayCloseRecord> close; // nothing while the day is open
    CashBreakdown breakdown;
    double suggestedOpeningFloat = 0;

    // Raises MalformedResponseException when "close" is neither absent, null nor an object.
    static DayCloseState fromJson(const JsonObject &json);
};

} // namespace corvanta
