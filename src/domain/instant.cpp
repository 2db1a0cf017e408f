#include "domain/instant.h"

#include <QRegularExpression>

#include <cstdlib>

namespace corvanta {

namespace {

constexpr qint64 kMicrosPerDay = 86'400'000'000LL;
// The widest range of days that microseconds since 1970 hold with room to spare.
constexpr qint64 kMaxDays = 100'000'000;

bool isLeap(qint64 year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(qint64 year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// The grammar of the backend's dates; the regular expression backtracks where the optional
// separators leave the split of the digits open ("202403-05").
const QRegularExpression &isoPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    return pattern;
}

} // namespace

qint64 daysFromCivil(qint64 year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilTime civilFromDays(qint64 days)
{
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 mp = (5 * dayOfYear + 2) / 153;
    CivilTime civil;
    civil.day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    civil.month = int(mp < 10 ? mp + 3 : mp - 9);
    civil.year = yearOfEra + era * 400 + (civil.month <= 2 ? 1 : 0);
    return civil;
}

Instant instantFromUtcFields(const CivilTime &f)
{
    const qint64 days = daysFromCivil(f.year, f.month, f.day);
    const qint64 micros = days * kMicrosPerDay
                          + ((qint64(f.hour) * 60 + f.minute) * 60 + f.second) * 1'000'000LL
                          + f.microsecond;
    return Instant(std::chrono::microseconds(micros));
}

CivilTime utcFields(Instant instant)
{
    const qint64 micros = instant.time_since_epoch().count();
    qint64 days = micros / kMicrosPerDay;
    qint64 rest = micros % kMicrosPerDay;
    if (rest < 0) {
        rest += kMicrosPerDay;
        --days;
    }
    CivilTime civil = civilFromDays(days);
    civil.microsecond = int(rest % 1'000'000);
    const qint64 seconds = rest / 1'000'000;
    civil.second = int(seconds % 60);
    civil.minute = int(seconds / 60 % 60);
    civil.hour = int(seconds / 3600);
    return civil;
}

std::optional<Instant> parseIsoInstant(QStringView text)
{
    const QRegularExpressionMatch match = isoPattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) {
        const QStringView captured = match.capturedView(group);
        return captured.isEmpty() ? 0 : captured.toInt();
    };

    CivilTime f;
    f.year = match.capturedView(1).toLongLong();
    f.month = number(2);
    f.day = number(3);
    f.hour = number(4);
    f.minute = number(5);
    f.second = number(6);
    const QStringView fraction = match.capturedView(7);
    if (!fraction.isEmpty()) {
        // Digits beyond microseconds are cut, not rounded.
        const QString micros = fraction.left(6).toString().leftJustified(6, QLatin1Char('0'));
        f.microsecond = micros.toInt();
    }
    qint64 offsetMinutes = 0;
    if (match.hasCaptured(9)) {
        const int sign = match.capturedView(9) == u"-" ? -1 : 1;
        offsetMinutes = sign * (qint64(number(10)) * 60 + number(11));
    }

    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > daysInMonth(f.year, f.month)
        || f.hour > 23 || f.minute > 59 || f.second > 59)
        return std::nullopt;
    if (std::abs(daysFromCivil(f.year, f.month, f.day)) > kMaxDays)
        return std::nullopt;

    return instantFromUtcFields(f) - std::chrono::minutes(offsetMinutes);
}

QString isoUtcString(Instant instant)
{
    const CivilTime f = utcFields(instant);
    QString year;
    if (f.year >= 0 && f.year <= 9999)
        year = QStringLiteral("%1").arg(f.year, 4, 10, QLatin1Char('0'));
    else
        year = (f.year < 0 ? QStringLiteral("-") : QStringLiteral("+"))
               + QStringLiteral("%1").arg(std::abs(f.year), 6, 10, QLatin1Char('0'));
    const int millis = f.microsecond / 1000;
    const int micros = f.microsecond % 1000;
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                       .arg(year)
                       .arg(f.month, 2, 10, QLatin1Char('0'))
                       .arg(f.day, 2, 10, QLatin1Char('0'))
                       .arg(f.hour, 2, 10, QLatin1Char('0'))
                       .arg(f.minute, 2, 10, QLatin1Char('0'))
                       .arg(f.second, 2, 10, QLatin1Char('0'))
                       .arg(millis, 3, 10, QLatin1Char('0'));
    if (micros != 0)
        text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    return text + QLatin1Char('Z');
}

} // namespace corvanta
