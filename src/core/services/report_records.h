#pragma once

#include "domain/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

// The report records read their figures leniently: a figure that is absent or null is 0 (or none
// where optional) and never fails the answer. A figure that is present but does not read as a
// finite number also counts as 0; its key is added to `unreadable` so that the caller reports it.
// Names and dates must be texts (or null); any other kind fails the answer.

struct ReportSummary
{
    double totalRevenue = 0;
    std::optional<double> grossProfit;
    double totalExpenses = 0;
    double totalPurchases = 0;
    std::optional<double> cashOut;
    std::optional<double> netProfit;
    double totalProfit = 0;
    // Takings of sales whose cost is not known (quick sales).
    double untrackedRevenue = 0;
    double totalTax = 0;
    qint64 saleCount = 0;

    static ReportSummary fromJson(const JsonObject &json, QStringList &unreadable);
};

struct DailyTrendDay
{
    QString date;
    double totalRevenue = 0;

    static DailyTrendDay fromJson(const JsonObject &json, QStringList &unreadable);
};

struct TopProduct
{
    QString productName;
    double totalQuantity = 0;
    double totalRevenue = 0;

    static TopProduct fromJson(const JsonObject &json, QStringList &unreadable);
};

struct ProductSaleRow
{
    QString productName;
    double totalQuantity = 0;
    double totalRevenue = 0;
    double totalProfit = 0;

    static ProductSaleRow fromJson(const JsonObject &json, QStringList &unreadable);
};

struct TaxBreakdownEntry
{
    double taxRate = 0; // a percentage: 5 means 5 %
    double taxable = 0;
    double taxAmount = 0;

    static TaxBreakdownEntry fromJson(const JsonObject &json, QStringList &unreadable);
};

struct TaxReport
{
    QList<TaxBreakdownEntry> breakdown;
    double totalTaxable = 0;
    double totalTax = 0;

    static TaxReport fromJson(const JsonObject &json, QStringList &unreadable);
};

namespace report_reading {
// The lenient readers the records use, for the figures of other lenient answers.
double number(const JsonObject &json, const char *key, QStringList &unreadable);
std::optional<double> optionalNumber(const JsonObject &json, const char *key,
                                     QStringList &unreadable);
qint64 integer(const JsonObject &json, const char *key, QStringList &unreadable);
} // namespace report_reading

} // namespace corvanta
