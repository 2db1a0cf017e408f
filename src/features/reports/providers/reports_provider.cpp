/*
 * Turns the chosen period into a pair of timestamps and loads the report sections for it
 * concurrently. fetchAll() gives each request a local copy of its section to fill, waits for them
 * all, and then publishes the results in one step if its ticket is still the newest. Every change
 * of period, custom days or store ends in fetchAll(), so the state it reads must be set before
 * that call.
 */
#include "features/reports/providers/reports_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/shop/shop_time.h"
#include "domain/instant.h"

#include <QPointer>
#include <QStringList>

#include <chrono>

namespace corvanta {

namespace {

const QStringList kPeriods{QStringLiteral("today"), QStringLiteral("week"), QStringLiteral("month"),
                           QStringLiteral("custom")};

QString dayText(std::chrono::sys_days day, const char *time)
{
    const std::chrono::year_month_day date{day};
    return QStringLiteral("%1-%2-%3T%4Z")
        .arg(int(date.year()), 4, 10, QLatin1Char('0'))
        .arg(unsigned(date.month()), 2, 10, QLatin1Char('0'))
        .arg(unsigned(date.day()), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(time));
}

// The day a year, month and day name, out-of-range months and days rolling over into the next.
std::chrono::sys_days rolledDay(int year, int month, int day)
{
    // Counts months from year 0, then splits them with a division that rounds down. Month 14 of
    // 2024 gives 24301, hence 2025 and month 2; day 31 then adds 30 days to 1 February and lands
    // on 3 March 2025. The second branch keeps the month within 1 to 12 for negative counts: -1
    // becomes year -1, month 12.
    const int months = year * 12 + (month - 1);
    const int wholeYear = months >= 0 ? months / 12 : (months - 11) / 12;
    const int monthOfYear = months - wholeYear * 12 + 1;
    return std::chrono::sys_days(std::chrono::days(daysFromCivil(wholeYear, monthOfYear, 1))) +
           std::chrono::days(day - 1);
}

constexpr const char *kStartOfDay = "00:00:00.000";
constexpr const char *kEndOfDay = "23:59:59.999";

} // namespace

std::optional<std::tuple<int, int, int>> parseYmd(const QString &text)
{
    // Only the shape is checked, not the ranges: "2024-14-31" passes and is rolled over by
    // rolledDay(). A leading minus adds an empty piece and is refused.
    const QStringList pieces = text.split(u'-');
    if (pieces.size() != 3)
        return std::nullopt;
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = pieces.at(i).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return std::tuple{values[0], values[1], values[2]};
}

// What one load gathers while its requests run.
struct ReportsProvider::Load
{
    LoadStatus::Ticket ticket = 0;
    std::exception_ptr failure;
    // Addresses of the locals in fetchAll(), used purely to identify which sections failed.
    QList<const void *> failedFields;
};

ReportsProvider::ReportsProvider(ApiClient &client, const Translator &translator,
                                 const Clock &clock, QString period, QString customFrom,
                                 QString customTo, QString timeZone, bool taxEnabled,
                                 QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
    , _clock(clock)
    , _timeZone(std::move(timeZone))
    , _period(isPeriod(period) ? std::move(period) : QStringLiteral("today"))
    , _customFrom(std::move(customFrom))
    , _customTo(std::move(customTo))
    , _taxEnabled(taxEnabled)
{
    fetchAll();
}

bool ReportsProvider::isPeriod(const QString &name)
{
    return kPeriods.contains(name);
}

ReportsProvider::Range ReportsProvider::range() const
{
    using namespace std::chrono;
    const sys_days today = floor<days>(localNow(_clock, _timeZone));
    sys_days first = today;
    sys_days last = today;
    // Today counts as one of the days, so "week" covers seven and "month" thirty, whatever the
    // calendar month. On 10 March, "week" starts on 4 March.
    if (_period == u"week")
        first = today - days(6);
    else if (_period == u"month")
        first = today - days(29);
    else if (_period == u"custom") {
        // A custom day that does not read leaves that end at today.
        if (const auto from = parseYmd(_customFrom))
            first = rolledDay(std::get<0>(*from), std::get<1>(*from), std::get<2>(*from));
        if (const auto to = parseYmd(_customTo))
            last = rolledDay(std::get<0>(*to), std::get<1>(*to), std::get<2>(*to));
    }
    return {dayText(first, kStartOfDay), dayText(last, kEndOfDay)};
}

double ReportsProvider::cashOut() const
{
    if (!_summary)
        return 0;
    return _summary->cashOut.value_or(_summary->totalExpenses);
}

// Runs one request and keeps its exception from reaching fetchAll(), so one failing section does
// not stop the others. The first failure is kept for the message. The catch block touches only the
// load and not the provider, which may be gone by then.
template <typename Value, typename Field>
QCoro::Task<> ReportsProvider::guarded(QCoro::Task<Value> request, Field *field, Load *load)
{
    QPointer<ReportsProvider> self(this);
    try {
        Value value = co_await std::move(request);
        if (self && _status.isLatest(load->ticket))
            *field = std::move(value);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("reports: load"));
        if (!load->failure)
            load->failure = std::current_exception();
        load->failedFields.append(field);
    }
}

QCoro::Task<> ReportsProvider::fetchAll()
{
    QPointer<ReportsProvider> self(this);
    Load load;
    load.ticket = _status.begin();
    Q_EMIT changed();

    // Worked out once, so that all sections share the same bounds even if midnight passes during
    // the load.
    const Range bounds = range();
    const std::optional<QString> from = bounds.from;
    const std::optional<QString> to = bounds.to;
    // Starting from the current figures means a failed request leaves the old value in its local,
    // ready to be kept or dropped below.
    std::optional<ReportSummary> summary = _summary;
    QList<TopProduct> top = _topProducts;
    QList<DailyTrendDay> trend = _trend;
    std::optional<TaxReport> tax = _taxReport;

    // The sections load side by side; each is stored only while this load is the newest.
    auto summaryTask = guarded(_api.getSummary(from, to), &summary, &load);
    auto topTask = guarded(_api.getTopProducts(from, to), &top, &load);
    // "Today" shows the last seven days' trend, as the backend counts them.
    auto trendTask = _period == u"today" ? guarded(_api.getDailyTrend(), &trend, &load)
                                         : guarded(_api.getDailyTrend(from, to), &trend, &load);
    std::optional<QCoro::Task<>> taxTask;
    if (_taxEnabled)
        taxTask.emplace(guarded(_api.getTaxReport(from, to), &tax, &load));
    // All tasks are awaited even if this load is already outdated, because guarded() writes
    // through pointers into this coroutine's frame, which must outlive them.
    co_await std::move(summaryTask);
    co_await std::move(topTask);
    co_await std::move(trendTask);
    if (taxTask)
        co_await std::move(*taxTask);
    if (!self || !_status.isLatest(load.ticket))
        co_return;

    // A failed section keeps what it held only when it was loaded for this same range.
    const bool sameRange = _shownRange == bounds;
    auto failed = [&load](const void *field) { return load.failedFields.contains(field); };
    _summary = failed(&summary) && !sameRange ? std::nullopt : summary;
    _topProducts = failed(&top) && !sameRange ? QList<TopProduct>() : top;
    _trend = failed(&trend) && !sameRange ? QList<DailyTrendDay>() : trend;
    _taxReport = failed(&tax) && !sameRange ? std::nullopt : tax;
    // Follows the summary alone. If the summary fails under a new range while the best sellers
    // load, those are shown, but the range stays unset and a later failure of theirs clears them.
    _shownRange = _summary ? std::optional(bounds) : std::nullopt;
    if (load.failure && !_summary) {
        const QString fallback = _translator.tr(QStringLiteral("common.error"));
        _status.fail(writeErrorMessage(_translator, load.failure, fallback));
    } else {
        // With a summary to show, a failed section beside it is no error of the page.
        _status.succeed();
    }
    Q_EMIT changed();
}

void ReportsProvider::setPeriod(const QString &period)
{
    // "custom" is refused here because it needs its two days, which setCustomRange() supplies.
    if (!isPeriod(period) || period == u"custom")
        return;
    _period = period;
    _customFrom.clear();
    _customTo.clear();
    fetchAll();
}

void ReportsProvider::setCustomRange(const QString &from, const QString &to)
{
    // The texts are stored as given; range() puts today in place of one it cannot read.
    _period = QStringLiteral("custom");
    _customFrom = from;
    _customTo = to;
    fetchAll();
}

void ReportsProvider::resetForStoreSwitch()
{
    // Emptied before the load, which copies the current figures as its fallback; otherwise a
    // failed request could bring back the previous store's numbers under the same range. Loads
    // still running lose their claim once fetchAll() takes a new ticket.
    _summary.reset();
    _taxReport.reset();
    _topProducts.clear();
    _trend.clear();
    _shownRange.reset();
    fetchAll();
}

} // namespace corvanta
