/*
 * Keeps the state behind closing one shop day: load() fetches the day, the two text setters feed
 * the sums, and save() posts the counted cash with the opening float. The sums are not stored:
 * each getter works them out again from the loaded day and the typed texts, so changed() is enough
 * to tell a view to read them anew. canSave() stays false until a day has loaded. Both coroutines
 * look at a QPointer after their await, because the provider may be destroyed while the request
 * runs.
 */
#include "features/pos/providers/day_close_provider.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/providers/auth_provider.h"
#include "core/shop/money.h"
#include "core/shop/time_zones.h"
#include "domain/as_double.h"

#include <QPointer>

namespace corvanta {

namespace {

// A typed amount: empty, or text that is not a finite number, counts as 0.
double countedAmount(const QString &text)
{
    return asDouble(JsonValue(text));
}

} // namespace

DayCloseProvider::DayCloseProvider(AppContext &app, QObject *parent)
    : QObject(parent)
    , _api(*app.api)
    , _translator(*app.translator)
{
    const std::optional<UserInfo> user = app.auth->user();
    const QString zone = shopTimeZone(user ? user->organizationTimezone : std::nullopt,
                                      user ? user->country : std::nullopt);
    // Date key and range use the same zone, so the day being closed and the span its sales are
    // read from belong together.
    _businessDate = shopDateKey(localNow(*app.clock, zone));
    _range = todayRange(*app.clock, zone);
}

DayCloseProvider::Phase DayCloseProvider::phase() const
{
    // Checked before _day, which is empty during the load too and would read as a failure.
    if (_loading)
        return Phase::loading;
    if (!_day)
        return Phase::failed;
    return _day->close ? Phase::closed : Phase::open;
}

double DayCloseProvider::openingFloat() const
{
    return countedAmount(_openingFloatText);
}

double DayCloseProvider::counted() const
{
    return countedAmount(_countedText);
}

double DayCloseProvider::expected() const
{
    if (!_day)
        return 0;
    const CashBreakdown &day = _day->breakdown;
    return expectedCash({openingFloat(), day.cashSales, day.cashOnCredit, day.cashCollections,
                         day.cashExpenses, day.cashPurchases});
}

double DayCloseProvider::difference() const
{
    // Positive when the drawer holds too much: 105 counted against 100 expected gives 5.
    return toMoney(counted() - expected());
}

std::optional<DifferenceKind> DayCloseProvider::verdict() const
{
    // Empty text would otherwise read as 0 and be judged as a real count. A typed "0" does get a
    // verdict.
    if (_countedText.isEmpty())
        return std::nullopt;
    return differenceKind(difference());
}

bool DayCloseProvider::canSave() const
{
    return !_countedText.isEmpty() && _day && !_day->close && !_saving;
}

void DayCloseProvider::setOpeningFloatText(const QString &text)
{
    _openingFloatText = text;
    Q_EMIT changed();
}

bool DayCloseProvider::setCountedText(const QString &text)
{
    // A count of 9999999 passes, 10000000 does not. A refusal changes nothing and emits nothing,
    // so the caller has to put the old text back.
    if (!text.isEmpty() && countedAmount(text) > kMaxCount)
        return false;
    _countedText = text;
    Q_EMIT changed();
    return true;
}

QCoro::Task<> DayCloseProvider::load()
{
    QPointer<DayCloseProvider> self(this);
    // The coroutine keeps its own copies, which stay valid if the provider goes away during the
    // await.
    const DayCloseApiService api = _api;
    const QString businessDate = _businessDate;
    const std::optional<QString> from = _range.from;
    const std::optional<QString> to = _range.to;
    try {
        DayCloseState day = co_await api.getDayClose(businessDate, from, to);
        if (!self)
            co_return;
        _day = std::move(day);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("load day close"));
        if (!self)
            co_return;
        _loadError = failureText(failure);
    }
    _loading = false;
    Q_EMIT changed();
}

QCoro::Task<> DayCloseProvider::save()
{
    if (!canSave())
        co_return;
    QPointer<DayCloseProvider> self(this);
    // Set before the await, so a second save() stops at canSave().
    _saving = true;
    Q_EMIT changed();
    const DayCloseApiService api = _api;
    const QString businessDate = _businessDate;
    const std::optional<QString> from = _range.from;
    const std::optional<QString> to = _range.to;
    // Read once here, so edits made while the request runs do not alter what is sent.
    const double countedCash = counted();
    const double openingCash = openingFloat();
    try {
        co_await api.createDayClose(businessDate, from, to, countedCash, openingCash);
        if (!self)
            co_return;
        // The day is closed now: the save stays blocked while the sheet goes away.
        Q_EMIT saved();
        co_return;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("save day close"));
        if (!self)
            co_return;
        _saving = false;
        Q_EMIT changed();
        Q_EMIT saveFailed(failureText(failure));
    }
}

QString DayCloseProvider::failureText(const std::exception_ptr &failure) const
{
    return writeErrorMessage(_translator, failure,
                             _translator.tr(QStringLiteral("dayClose.saveFailed")));
}

} // namespace corvanta
