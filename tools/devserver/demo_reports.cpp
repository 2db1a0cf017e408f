/*
 * Works out five read-only reports over HTTP from the demo shop's sales ledger and from optional
 * books of expenses and purchases. The installer puts its inputs in one shared context, and each
 * route's handler reads that context afresh, so no figures are cached between requests. Handlers
 * first narrow the ledger to the store's completed sales within the bounds, then add up sales or
 * their lines as plain doubles. Money goes through cents() as the reply is built, so rounding does
 * not pile up in the running sums.
 */
#include "demo_reports.h"

#include "demo_catalog_json.h"
#include "demo_sales.h"
#include "demo_values.h"

#include "fake_backend/fake_backend.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace corvanta::fake {

namespace {

// What the handlers share. The ledger is held by value, but it keeps its records behind a shared
// pointer, so sales recorded after installation are seen here too.
struct ReportContext
{
    DemoSalesLedger ledger;
    DemoClock clock;
    PeriodTotals expenses;
    PeriodTotals purchases;
};

// A bound missing from the query is passed on as an empty optional, not as empty text.
ShopPeriod periodOf(const RecordedRequest &request)
{
    return {request.queryValue(QStringLiteral("from")), request.queryValue(QStringLiteral("to"))};
}

// An unset book must not be called, so a default PeriodTotal stands in for it and its figures come
// out as 0.
PeriodTotal totalOf(const PeriodTotals &book, const RecordedRequest &request)
{
    return book ? book(storeIdOf(request), periodOf(request)) : PeriodTotal();
}

// The store's standing sales within the request's bounds.
QList<QJsonObject> salesIn(const ReportContext &context, const RecordedRequest &request)
{
    const ShopPeriod period = periodOf(request);
    QList<QJsonObject> found;
    // The ledger hands back a copy of the store's sales, taken under its own lock, so this loop
    // and the sums built on it run without holding that lock.
    for (const QJsonObject &sale : context.ledger.sales(storeIdOf(request))) {
        // The period is tested against the time of the sale, not of its voiding. Voiding an old
        // sale therefore changes the figures of the day it was made.
        if (sale[QLatin1String("status")].toString() == QLatin1String("COMPLETED") &&
            period.contains(sale[QLatin1String("createdAt")].toString()))
            found.append(sale);
    }
    return found;
}

// A missing, null or text cost counts as unknown. A cost of 0 is a number and so is known, which
// makes the line's whole total profit.
bool hasCost(const QJsonObject &line)
{
    return line[QLatin1String("costPrice")].isDouble();
}

double lineProfit(const QJsonObject &line)
{
    return line[QLatin1String("total")].toDouble() -
           line[QLatin1String("costPrice")].toDouble() * line[QLatin1String("quantity")].toDouble();
}

// Revenue, tax and discount come from the sales themselves, while profit comes from their lines. A
// line without a cost adds its total to the untracked revenue instead of the profit, so the client
// can tell how much of the takings the profit leaves out.
FakeResponse reportSummary(const ReportContext &context, const RecordedRequest &request)
{
    double revenue = 0;
    double profit = 0;
    double untracked = 0;
    double tax = 0;
    double discount = 0;
    const QList<QJsonObject> sales = salesIn(context, request);
    for (const QJsonObject &sale : sales) {
        revenue += sale[QLatin1String("total")].toDouble();
        tax += sale[QLatin1String("taxTotal")].toDouble();
        discount += sale[QLatin1String("discount")].toDouble();
        for (const QJsonValue &each : sale[QLatin1String("items")].toArray()) {
            const QJsonObject line = each.toObject();
            if (hasCost(line))
                profit += lineProfit(line);
            else
                untracked += line[QLatin1String("total")].toDouble();
        }
    }
    const PeriodTotal expenses = totalOf(context.expenses, request);
    // With 100 of expenses and purchases of 500 of which 200 was paid, this is 300, while
    // totalPurchases still shows 500.
    const PeriodTotal purchases = totalOf(context.purchases, request);
    // Money out: what was spent and what was paid to suppliers in the period.
    const double cashOut = expenses.amount + purchases.paid;
    // Purchases are not taken off netProfit: the cost of goods already came off line by line as
    // they were sold, and subtracting the stock bought would count it twice. totalProfit carries
    // the same figure as grossProfit.
    return FakeResponse::json(
        jsonBytesOf(QJsonObject{{"totalRevenue", cents(revenue)},
                                {"grossProfit", cents(profit)},
                                {"totalExpenses", cents(expenses.amount)},
                                {"totalPurchases", cents(purchases.amount)},
                                {"paidPurchases", cents(purchases.paid)},
                                {"cashOut", cents(cashOut)},
                                {"netProfit", cents(profit - expenses.amount)},
                                {"totalProfit", cents(profit)},
                                {"untrackedRevenue", cents(untracked)},
                                {"totalTax", cents(tax)},
                                {"totalDiscount", cents(discount)},
                                {"saleCount", sales.size()},
                                {"expenseCount", expenses.count},
                                {"purchaseCount", purchases.count}}));
}

// Revenue per shop day: the last `days` days up to today, or each day of the bounds.
FakeResponse dailyTrend(const ReportContext &context, const RecordedRequest &request)
{
    const QDate today = context.clock.shopToday();
    // Six days back plus today makes seven entries when the request names neither bounds nor a
    // number of days.
    QDate first = today.addDays(-6);
    QDate last = today;
    // A "from" wins over "days". Without a "to" the trend runs on to today.
    if (const std::optional<QString> from = request.queryValue(QStringLiteral("from"))) {
        // The first ten characters are the date part of an ISO time. Text that is no date gives an
        // invalid QDate, and the loop below then yields an empty trend.
        first = QDate::fromString(from->left(10), Qt::ISODate);
        if (const std::optional<QString> to = request.queryValue(QStringLiteral("to")))
            last = QDate::fromString(to->left(10), Qt::ISODate);
    } else if (const std::optional<QString> days = request.queryValue(QStringLiteral("days"))) {
        // Today counts as one of the days: 30 starts 29 days back. Text that is no number reads as
        // 0 and is raised to 1, which leaves today alone.
        first = today.addDays(1 - std::clamp(days->toInt(), 1, 366));
    }
    QHash<QString, std::pair<double, int>> byDay;
    for (const QJsonObject &sale : salesIn(context, request)) {
        const QString day =
            DemoClock::dayOf(sale[QLatin1String("createdAt")].toString()).toString(Qt::ISODate);
        // The first sale of a day creates its entry with both figures at 0.
        byDay[day].first += sale[QLatin1String("total")].toDouble();
        byDay[day].second += 1;
    }
    QJsonArray trend;
    // Walking the calendar rather than the hash keeps the days in order. The size check caps the
    // reply at 366 entries, however far apart the bounds lie.
    for (QDate day = first; day.isValid() && day <= last && trend.size() < 366;
         day = day.addDays(1)) {
        // A day without sales has no entry, and value() then returns zeros, so the trend has no
        // gaps.
        const auto figures = byDay.value(day.toString(Qt::ISODate));
        trend.append(QJsonObject{{"date", day.toString(Qt::ISODate)},
                                 {"totalRevenue", cents(figures.first)},
                                 {"saleCount", figures.second}});
    }
    return FakeResponse::json(jsonBytesOf(trend));
}

// Running sums for one product, left unrounded until a handler writes them out. The id stays a
// QJsonValue, so a line without one leaves the key out of the reply.
struct ProductFigures
{
    QJsonValue productId;
    QString productName;
    double quantity = 0;
    double revenue = 0;
    double profit = 0;
};

// The sold lines of the bounds by product, best revenue first.
QList<ProductFigures> byProduct(const ReportContext &context, const RecordedRequest &request)
{
    QHash<QString, ProductFigures> products;
    for (const QJsonObject &sale : salesIn(context, request)) {
        for (const QJsonValue &each : sale[QLatin1String("items")].toArray()) {
            const QJsonObject line = each.toObject();
            const QString name = line[QLatin1String("productName")].toString();
            // The demo's own sales name their products; the till also gives their ids.
            const QString key = name.isEmpty() ? line[QLatin1String("productId")].toString() : name;
            // Lines are grouped by name, so the same name under different ids ends up in one row.
            ProductFigures &figures = products[key];
            figures.productId = line[QLatin1String("productId")];
            figures.productName = name;
            figures.quantity += line[QLatin1String("quantity")].toDouble();
            figures.revenue += line[QLatin1String("total")].toDouble();
            // A line without a cost still counts in quantity and revenue but leaves the profit as
            // it is.
            if (hasCost(line))
                figures.profit += lineProfit(line);
        }
    }
    QList<ProductFigures> sorted = products.values();
    // The hash gives its values in no fixed order, so equal revenues are ordered by name to make
    // the rows, and the cut at a limit, repeatable.
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return a.revenue != b.revenue ? a.revenue > b.revenue : a.productName < b.productName;
    });
    return sorted;
}

FakeResponse topProducts(const ReportContext &context, const RecordedRequest &request)
{
    // A missing or unreadable limit becomes 0, which means no limit, as does a negative one.
    const int limit = request.queryValue(QStringLiteral("limit")).value_or(QString()).toInt();
    QJsonArray rows;
    for (const ProductFigures &figures : byProduct(context, request)) {
        if (limit > 0 && rows.size() >= limit)
            break;
        rows.append(QJsonObject{{"productId", figures.productId},
                                {"productName", figures.productName},
                                {"totalQuantity", figures.quantity},
                                {"totalRevenue", cents(figures.revenue)}});
    }
    return FakeResponse::json(jsonBytesOf(rows));
}

// Uses the same grouping and order as topProducts, but returns every product and adds its profit.
FakeResponse productSales(const ReportContext &context, const RecordedRequest &request)
{
    QJsonArray rows;
    for (const ProductFigures &figures : byProduct(context, request)) {
        rows.append(QJsonObject{{"productId", figures.productId},
                                {"productName", figures.productName},
                                {"totalQuantity", figures.quantity},
                                {"totalRevenue", cents(figures.revenue)},
                                {"totalProfit", cents(figures.profit)}});
    }
    return FakeResponse::json(jsonBytesOf(rows));
}

// The tax of the bounds by rate: the net amount taxed and the tax, as each sale recorded them.
FakeResponse taxReport(const ReportContext &context, const RecordedRequest &request)
{
    struct RateFigures
    {
        double taxable = 0;
        double tax = 0;
        int lines = 0;
    };
    // A QMap keeps its keys sorted, so the breakdown comes out from the lowest rate to the
    // highest.
    QMap<double, RateFigures> rates;
    for (const QJsonObject &sale : salesIn(context, request)) {
        const bool exclusive = sale[QLatin1String("taxMode")].toString() == u"exclusive";
        for (const QJsonValue &each : sale[QLatin1String("items")].toArray()) {
            const QJsonObject line = each.toObject();
            const double tax = line[QLatin1String("taxAmount")].toDouble();
            // Lines without tax are left out altogether, so the taxable total is not the whole
            // turnover.
            if (tax <= 0)
                continue;
            RateFigures &figures = rates[line[QLatin1String("taxRate")].toDouble()];
            const double amount = line[QLatin1String("total")].toDouble();
            // An exclusive line's total is already net, while an inclusive one contains its tax:
            // 567 at 5 percent holds 27 of tax and leaves 540 taxable.
            figures.taxable += exclusive ? amount : amount - tax;
            figures.tax += tax;
            figures.lines += 1;
        }
    }
    QJsonArray breakdown;
    double taxable = 0;
    double tax = 0;
    for (auto it = rates.cbegin(); it != rates.cend(); ++it) {
        breakdown.append(QJsonObject{{"taxRate", it.key()},
                                     {"taxable", cents(it->taxable)},
                                     {"taxAmount", cents(it->tax)},
                                     {"lineCount", it->lines}});
        // The grand totals add the unrounded sums, not the rounded figures of the rows.
        taxable += it->taxable;
        tax += it->tax;
    }
    return FakeResponse::json(jsonBytesOf(QJsonObject{
        {"breakdown", breakdown}, {"totalTaxable", cents(taxable)}, {"totalTax", cents(tax)}}));
}

} // namespace

void installDemoReports(FakeBackend &backend, const DemoSalesLedger &ledger, DemoClock clock,
                        PeriodTotals expenses, PeriodTotals purchases)
{
    // Each handler captures this pointer by value, so the context lives as long as any of them,
    // after this function has returned.
    const auto context = std::make_shared<ReportContext>(
        ReportContext{ledger, std::move(clock), std::move(expenses), std::move(purchases)});
    backend.on("GET", "/reports/summary", [context](const RecordedRequest &request) {
        return reportSummary(*context, request);
    });
    backend.on("GET", "/reports/daily-trend",
               [context](const RecordedRequest &request) { return dailyTrend(*context, request); });
    backend.on("GET", "/reports/top-products", [context](const RecordedRequest &request) {
        return topProducts(*context, request);
    });
    backend.on("GET", "/reports/product-sales", [context](const RecordedRequest &request) {
        return productSales(*context, request);
    });
    backend.on("GET", "/reports/tax",
               [context](const RecordedRequest &request) { return taxReport(*context, request); });
}

} // namespace corvanta::fake
