#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <cmath>

namespace corvanta::fake {

// An amount rounded to whole cents, as the demo's books keep money.
inline double cents(double amount)
{
    return std::round(amount * 100) / 100;
}

// The instant now, written as the backend writes its timestamps.
inline QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

inline QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// An instant written on the shop's wall clock, with the "Z" that the shop's records carry.
inline QString shopClockText(const QString &utc, const QTimeZone &zone)
{
    const QDateTime time = QDateTime::fromString(utc, Qt::ISODateWithMs).toTimeZone(zone);
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
}

} // namespace corvanta::fake
