#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace corvanta::fake {

// The demo organisation's zone, Asia/Dhaka: six hours ahead of UTC all year.
inline constexpr int kDemoShopOffsetSeconds = 6 * 3600;

// The demo shop's clock. Every time the demo backend writes into a shop record (a sale, an
// expense, a payment, a ledger or activity row, a day close) is the shop's wall-clock time
// written with a "Z". That is the form in which the client sends its own dates and period bounds,
// and the client shows a record's time as it stands: with one form on both sides a sale shows one
// time on every screen and falls on one shop day in every figure. Copies share the source of the
// time; every member may be called from any of the server's threads.
class DemoClock
{
public:
    // The real time now, in UTC.
    using Now = std::function<QDateTime()>;

    // `now` is the machine's clock when empty.
    explicit DemoClock(Now now = {}, int offsetSeconds = kDemoShopOffsetSeconds);

    // The shop's wall clock now: a UTC value whose fields read as the shop's clock.
    QDateTime shopNow() const;
    QString shopNowText() const { return text(shopNow()); }
    QDate shopToday() const { return shopNow().date(); }
    // The moment a record says it was made (its "createdAt", in the records' form) when that
    // reads; else the shop's clock now. A sale queued offline keeps the time it was rung up.
    QString madeAtText(const QJsonObject &record) const;

    // A wall-clock value in the records' form, such as 2025-03-07T14:05:00.000Z.
    static QString text(const QDateTime &shopTime);
    // A record's time or a bound as a wall-clock value: a date-time's fields as written, or a
    // plain day's first moment (its last with `endOfDay`); nothing when the text does not read.
    static std::optional<QDateTime> read(const QString &text, bool endOfDay = false);
    // The shop day that a record's time names; not valid when the text does not read.
    static QDate dayOf(const QString &text);

private:
    Now _now;
    int _offsetSeconds = kDemoShopOffsetSeconds;
};

// The bounds "from" and "to" that a request gives, both taken in: the shop's wall-clock times
// written with a "Z" (or plain days) that the client sends.
class ShopPeriod
{
public:
    ShopPeriod(const std::optional<QString> &from, const std::optional<QString> &to);

    // Whether a record's time lies within the bounds; a time that does not read lies in none.
    bool contains(const QString &time) const;

private:
    std::optional<QDateTime> _from;
    std::optional<QDateTime> _to;
};

// What a store's records of one kind come to within a period, as the reports add them up.
struct PeriodTotal
{
    double amount = 0;
    // Of that kind's payments made within the period, where it has payments.
    double paid = 0;
    int count = 0;
};
using PeriodTotals = std::function<PeriodTotal(const QString &storeId, const ShopPeriod &period)>;

} // namespace corvanta::fake
