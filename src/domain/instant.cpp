/*
 * Converts between ISO-8601 text, calendar fields and microseconds since 1970 in UTC. Both parsers
 * fill a CivilTime and a zone offset, then pass them to checkedInstant, which rejects impossible
 * fields before any day arithmetic and subtracts the offset. parseIsoInstant tries the
 * hand-written reader first and falls back to the regular expression, while parseCommonIsoInstant
 * has no fallback. In the other direction, isoUtcString splits the instant with utcFields and lays
 * out the parts.
 */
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

// The month must be 1 to 12, as it indexes the table; checkedInstant tests it first.
int daysInMonth(qint64 year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// The grammar of the backend's dates; the regular expression backtracks where the optional
// separators leave the split of the digits open ("202403-05").
const QRegularExpression &isoPattern()
{
    // Groups: 1 to 3 date, 4 to 6 time, 7 fraction, 8 whole zone, 9 sign, 10 and 11 zone hours and
    // minutes. parseIsoInstant reads them by number, so a new capturing group shifts them. The
    // zone sits inside the time part, so a bare date cannot have one.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    return pattern;
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The two digits at `p`, which the caller has checked.
template <typename Char>
int twoDigits(const Char *p)
{
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// The form the backend writes, read without the regular expression: "2024-03-05", optionally
// followed by "T" or a blank and "10:20:30", a fraction after "." and a zone of "Z", "z", "+06"
// or "+06:00". False for every other text, which the regular expression then reads; for these
// the expression splits the digits in the one way this does. Non-ASCII code units never match.
template <typename Char>
bool readCommonForm(const Char *text, size_t size, CivilTime &f, qint64 &offsetMinutes)
{
    // Compares with the size before reading, so a position past the end gives false.
    const auto digitsAt = [text, size](size_t at, size_t count) {
        if (at + count > size)
            return false;
        for (size_t i = at; i < at + count; ++i) {
            if (!isDigit(char16_t(text[i])))
                return false;
        }
        return true;
    };
    if (size < 10 || !digitsAt(0, 4) || text[4] != '-' || !digitsAt(5, 2) || text[7] != '-'
        || !digitsAt(8, 2))
        return false;
    f.year = twoDigits(text) * 100 + twoDigits(text + 2);
    f.month = twoDigits(text + 5);
    f.day = twoDigits(text + 8);
    // A bare date leaves the clock fields and the offset untouched, so callers must pass them in
    // zeroed.
    if (size == 10)
        return true;
    if ((text[10] != 'T' && text[10] != ' ') || size < 19 || !digitsAt(11, 2) || text[13] != ':'
        || !digitsAt(14, 2) || text[16] != ':' || !digitsAt(17, 2))
        return false;
    f.hour = twoDigits(text + 11);
    f.minute = twoDigits(text + 14);
    f.second = twoDigits(text + 17);
    size_t at = 19;
    if (at < size && text[at] == '.') {
        const size_t first = ++at;
        int micros = 0;
        while (at < size && isDigit(char16_t(text[at]))) {
            // Digits beyond microseconds are cut, not rounded.
            if (at - first < 6)
                micros = micros * 10 + (text[at] - '0');
            ++at;
        }
        if (at == first)
            return false;
        // Scales a short fraction up to microseconds: ".5" gives 5, multiplied by ten five times
        // to 500000.
        for (size_t count = at - first; count < 6; ++count)
            micros *= 10;
        f.microsecond = micros;
    }
    if (at == size)
        return true;
    if (text[at] == 'Z' || text[at] == 'z')
        return at + 1 == size;
    if (text[at] != '+' && text[at] != '-')
        return false;
    const int sign = text[at] == '-' ? -1 : 1;
    if (!digitsAt(at + 1, 2))
        return false;
    int minutes = twoDigits(text + at + 1) * 60;
    // "+06" ends here; anything longer must be exactly a colon and two digits. "+0600" is left to
    // the regular expression.
    if (at + 3 < size) {
        if (at + 6 != size || text[at + 3] != ':' || !digitsAt(at + 4, 2))
            return false;
        minutes += twoDigits(text + at + 4);
    }
    offsetMinutes = sign * qint64(minutes);
    return true;
}

// The instant of fields read from a text, unless they name no time or one beyond the range.
std::optional<Instant> checkedInstant(const CivilTime &f, qint64 offsetMinutes)
{
    // The month test must precede daysInMonth. Second 60 is refused, so leap seconds do not parse.
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > daysInMonth(f.year, f.month)
        || f.hour > 23 || f.minute > 59 || f.second > 59)
        return std::nullopt;
    // Must run before instantFromUtcFields: at the limit, 100,000,000 days times 86,400,000,000 is
    // 8.64e18, still below the qint64 maximum of about 9.22e18.
    if (std::abs(daysFromCivil(f.year, f.month, f.day)) > kMaxDays)
        return std::nullopt;
    // A zone ahead of UTC is subtracted: 10:20:30+06:00 becomes 04:20:30 UTC.
    return instantFromUtcFields(f) - std::chrono::minutes(offsetMinutes);
}

} // namespace

qint64 daysFromCivil(qint64 year, int month, int day)
{
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted to round down: year -1 falls
    // in era -1 as its year 399.
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    // The 153 formula gives the days before a month counted from March: 0 for March, 31 for April,
    // 61 for May.
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 146097 days make 400 years, and 719468 lie between 0000-03-01 and 1970-01-01. For
    // 2024-03-05: 5 * 146097 + 8770 - 719468 = 19787.
    return era * 146097 + dayOfEra - 719468;
}

CivilTime civilFromDays(qint64 days)
{
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    // Leap days are taken out before dividing by 365. On the era's last day, 146096, this gives
    // 145999 / 365 = 399, where a plain division would give 400.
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
    // Before 1970 the remainder is negative, so a day is borrowed: -1 microsecond becomes day -1
    // with 86,399,999,999 left, or 23:59:59.999999 on 1969-12-31.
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
    CivilTime common;
    qint64 commonOffset = 0;
    // Once the form matches, the answer is final: "2024-02-30" gives nothing without trying the
    // expression.
    if (readCommonForm(text.utf16(), size_t(text.size()), common, commonOffset))
        return checkedInstant(common, commonOffset);

    const QRegularExpressionMatch match = isoPattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) {
        const QStringView captured = match.capturedView(group);
        return captured.isEmpty() ? 0 : captured.toInt();
    };

    // Starts from fresh fields, since a failed readCommonForm may have partly filled the first
    // set.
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
    // Only a signed zone sets group 9; "Z" and no zone both keep the offset at zero.
    if (match.hasCaptured(9)) {
        const int sign = match.capturedView(9) == u"-" ? -1 : 1;
        offsetMinutes = sign * (qint64(number(10)) * 60 + number(11));
    }
    return checkedInstant(f, offsetMinutes);
}

// Shares the reader template and the checks with parseIsoInstant, so both give the same result for
// a text in the common form.
std::optional<Instant> parseCommonIsoInstant(std::string_view text)
{
    CivilTime f;
    qint64 offsetMinutes = 0;
    if (!readCommonForm(text.data(), text.size(), f, offsetMinutes))
        return std::nullopt;
    return checkedInstant(f, offsetMinutes);
}

QString isoUtcString(Instant instant)
{
    const CivilTime f = utcFields(instant);
    QString year;
    // Year 12 is written "0012", 12024 "+012024" and -5 "-000005".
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
    // Padded to three digits to continue the milliseconds: 123007 microseconds give ".123007".
    if (micros != 0)
        text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
    return text + QLatin1Char('Z');
}

} // namespace corvanta
