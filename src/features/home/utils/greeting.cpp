/*
 * Picks a greeting key from the shop's clock and cuts a name to its first word.
 */
#include "features/home/utils/greeting.h"

#include "core/shop/shop_time.h"

#include <QRegularExpression>

namespace corvanta {

QString greetingKey(Instant shopNow)
{
    // Integer division drops the minutes: 1019 / 60 is 16.
    const int hour = minutesIntoShopDay(shopNow) / 60;
    if (hour < 12)
        return QStringLiteral("home.greetingMorning");
    if (hour > 16)
        return QStringLiteral("home.greetingEvening");
    return QStringLiteral("home.greetingAfternoon");
}

QString firstName(const std::optional<QString> &name)
{
    // Without the trim, leading spaces would make the first piece empty.
    const QString trimmed = name.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return {};
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return trimmed.split(space).first();
}

} // namespace corvanta
