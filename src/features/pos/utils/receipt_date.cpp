/*
 * Formats a shop time with the language's own short date but a fixed time pattern, since the
 * seconds must show.
 */
#include "features/pos/utils/receipt_date.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <chrono>

namespace corvanta {

QString formatReceiptDate(const QString &language, Instant shopTime)
{
    const QLocale locale(language);
    const qint64 ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(shopTime.time_since_epoch()).count();
    // Read as UTC so that the device's time zone does not shift the hours.
    const QDateTime wallClock = QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    // An AM/PM marker in the language's short time, in either case, selects the 12-hour clock.
    const bool twelveHour = shortTime.contains(u"AP", Qt::CaseInsensitive);
    const QString time = twelveHour ? QStringLiteral("h:mm:ss AP") : QStringLiteral("HH:mm:ss");
    return locale.toString(wallClock,
                           locale.dateFormat(QLocale::ShortFormat) + QStringLiteral(", ") + time);
}

} // namespace corvanta
