/*
 * Keeps the shop's times in one form, wall-clock fields held in a UTC QDateTime, so that they
 * compare and print without a zone conversion. shopNow() shifts the machine's time into that form,
 * text() writes it out, and read() brings a record's text back. ShopPeriod passes its bounds and
 * each record's time through the same read(), so both sides of a comparison are alike.
 */
#include "demo_clock.h"

namespace corvanta::fake {

DemoClock::DemoClock(Now now, int offsetSeconds)
    : _now(now ? std::move(now) : Now([] { return QDateTime::currentDateTimeUtc(); }))
    , _offsetSeconds(offsetSeconds)
{}

QDateTime DemoClock::shopNow() const
{
    // At 2025-03-07 20:30 UTC with six hours added this gives 02:30 on 2025-03-08, so the shop day
    // has already moved on.
    const QDateTime shifted = _now().toUTC().addSecs(_offsetSeconds);
    return QDateTime(shifted.date(), shifted.time(), Qt::UTC);
}

QString DemoClock::text(const QDateTime &shopTime)
{
    return QDateTime(shopTime.date(), shopTime.time(), Qt::UTC).toString(Qt::ISODateWithMs);
}

QString DemoClock::madeAtText(const QJsonObject &record) const
{
    const QString sent = record[QLatin1String("createdAt")].toString();
    // A plain day names no moment.
    const std::optional<QDateTime> made = sent.size() > 10 ? read(sent) : std::nullopt;
    return made ? text(*made) : shopNowText();
}

std::optional<QDateTime> DemoClock::read(const QString &text, bool endOfDay)
{
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        return QDateTime(day, endOfDay ? QTime(23, 59, 59, 999) : QTime(0, 0), Qt::UTC);
    }
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    // The fields as written: the "Z" marks the form, not a zone to convert from.
    return QDateTime(time.date(), time.time(), Qt::UTC);
}

QDate DemoClock::dayOf(const QString &text)
{
    const std::optional<QDateTime> time = read(text);
    return time ? time->date() : QDate();
}

// A bound that is missing or does not read leaves that side open. A plain day as "to" becomes its
// 23:59:59.999, so records of that whole day count.
ShopPeriod::ShopPeriod(const std::optional<QString> &from, const std::optional<QString> &to)
    : _from(from ? DemoClock::read(*from) : std::nullopt)
    , _to(to ? DemoClock::read(*to, true) : std::nullopt)
{}

bool ShopPeriod::contains(const QString &time) const
{
    const std::optional<QDateTime> at = DemoClock::read(time);
    return at && (!_from || *at >= *_from) && (!_to || *at <= *_to);
}

} // namespace corvanta::fake
