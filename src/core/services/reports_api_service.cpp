/*
 * Fetches the reports for an optional range of dates and hands back typed records. Each method
 * builds its query, awaits the client and passes the body to readList or readObject, which read
 * the records and then report unreadable figures once for the whole answer. Such a report does not
 * stop the result from reaching the caller, whereas a failed request or a wrong shape arrives as
 * an exception.
 */
#include "core/services/reports_api_service.h"

#include "core/network/api_client.h"
#include "core/observability/error_reporter.h"
#include "domain/json_body.h"

#include <stdexcept>

namespace corvanta {

namespace {

using Query = QList<std::pair<QString, QString>>;

// Each bound is optional by itself, so a range may be open at either end. The texts are passed on
// without checking their form or order.
Query rangeQuery(const std::optional<QString> &from, const std::optional<QString> &to)
{
    Query query;
    if (from)
        query.append({QStringLiteral("from"), *from});
    if (to)
        query.append({QStringLiteral("to"), *to});
    return query;
}

// Figures read as 0 are no failure of the answer, but they must not pass unnoticed.
void reportUnreadable(const QStringList &unreadable, const QString &path)
{
    if (unreadable.isEmpty())
        return;
    QStringList keys = unreadable;
    // The same key can fail in many records: thirty days with a bad totalRevenue name it once.
    keys.removeDuplicates();
    const QString what =
        QStringLiteral("unreadable figures counted as 0: ") + keys.join(QStringLiteral(", "));
    // The reporter is given an exception pointer, so the message is wrapped in one without being
    // thrown.
    ErrorReporter::report(std::make_exception_ptr(std::runtime_error(what.toStdString())),
                          QStringLiteral("reports: ") + path);
}

// `Record` needs a static fromJson that takes an object and the list of unreadable keys. If an
// object throws, the records read so far are dropped and the figures noted until then are not
// reported.
template <typename Record>
QList<Record> readList(const JsonValue &body, const QString &path)
{
    QStringList unreadable;
    QList<Record> records;
    for (const JsonObject &object : objectListBody(body, "reports list"))
        records.append(Record::fromJson(object, unreadable));
    reportUnreadable(unreadable, path);
    return records;
}

// The counterpart of readList for an answer that is a single object.
template <typename Record>
Record readObject(const JsonValue &body, const QString &path)
{
    QStringList unreadable;
    Record record = Record::fromJson(objectBody(body, "report"), unreadable);
    reportUnreadable(unreadable, path);
    return record;
}

} // namespace

QCoro::Task<ReportSummary> ReportsApiService::getSummary(std::optional<QString> from,
                                                         std::optional<QString> to) const
{
    const QString path = QStringLiteral("/reports/summary");
    ApiRequestOptions options;
    // With neither bound the query is empty, and the period covered is left to the backend.
    options.query = rangeQuery(from, to);
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    // The path is used a second time here, to say in an error report which answer held the
    // unreadable figures.
    co_return readObject<ReportSummary>(answer.data, path);
}

QCoro::Task<QList<DailyTrendDay>> ReportsApiService::getDailyTrend(std::optional<QString> from,
                                                                   std::optional<QString> to) const
{
    const QString path = QStringLiteral("/reports/daily-trend");
    ApiRequestOptions options;
    // The range is sent only when it has a start. Without one the request asks for a number of
    // days, and `to` is not sent.
    if (from)
        options.query = rangeQuery(from, to);
    else
        options.query = {{QStringLiteral("days"), QString::number(kTrendDays)}};
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return readList<DailyTrendDay>(answer.data, path);
}

QCoro::Task<QList<TopProduct>> ReportsApiService::getTopProducts(std::optional<QString> from,
                                                                 std::optional<QString> to) const
{
    const QString path = QStringLiteral("/reports/top-products");
    ApiRequestOptions options;
    options.query = rangeQuery(from, to);
    // Added after the range, because the assignment above replaces the whole query. The limit goes
    // out with or without dates.
    options.query.append({QStringLiteral("limit"), QString::number(kTopProducts)});
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return readList<TopProduct>(answer.data, path);
}

QCoro::Task<QList<ProductSaleRow>>
ReportsApiService::getProductSales(std::optional<QString> from, std::optional<QString> to) const
{
    const QString path = QStringLiteral("/reports/product-sales");
    ApiRequestOptions options;
    // No limit is sent, so the backend decides how many rows come back.
    options.query = rangeQuery(from, to);
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    co_return readList<ProductSaleRow>(answer.data, path);
}

QCoro::Task<TaxReport> ReportsApiService::getTaxReport(std::optional<QString> from,
                                                       std::optional<QString> to) const
{
    const QString path = QStringLiteral("/reports/tax");
    ApiRequestOptions options;
    options.query = rangeQuery(from, to);
    const ApiResponse answer = co_await _client->get(path, std::move(options));
    // The tax report is one object with its rates nested inside, so unreadable figures of the
    // rates and of the totals end up in the same report.
    co_return readObject<TaxReport>(answer.data, path);
}

} // namespace corvanta
