#pragma once

#include <QDateTime>
#include <QString>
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

} // namespace corvanta::fake
