/*
 * Decides when the day summary is due and composes its text. Both functions are free of state: the
 * caller supplies the shop's time, the day already seen and the figures.
 */
#include "core/shop/day_summary.h"

#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"

#include <QStringList>

namespace corvanta {

using namespace Qt::Literals::StringLiterals;

bool shouldShowDaySummary(const std::optional<QString> &closingTime,
                          const std::optional<QString> &seenDateKey, Instant shopNow)
{
    // A missing seen key differs from any date key, so a summary never seen is offered. Both tests
    // use the same instant, so they cannot fall on different days.
    return isPastClosingTime(shopNow, closingTime) && seenDateKey != shopDateKey(shopNow);
}

QString daySummaryMessage(const QString &dateText, const QString &shopName,
                          const DaySummaryFigures &figures, const FormatContext &format)
{
    const bool bengali = format.language == u"bn";
    const QString sales = formatTotal(figures.salesTotal, format);
    const QString count = formatNumber(double(figures.salesCount), format);
    const QString profit = formatTotal(figures.profit, format);
    const QString due = formatTotal(figures.due, format);

    QStringList lines;
    // The empty string makes a blank line between the heading and the figures.
    lines << shopName + u" — "_s + (bengali ? u"আজকের হিসাব"_s : u"Today's summary"_s) << dateText
          << QString();
    lines << (bengali ? u"বিক্রি: "_s + sales + u" ("_s + count + u"টি)"_s
                      : u"Sales: "_s + sales + u" ("_s + count + u")"_s);
    lines << (bengali ? u"লাভ: "_s : u"Profit: "_s) + profit;
    // The note on unknown profit appears only for a positive amount, right below the profit it
    // qualifies.
    if (figures.quickSalesWithoutProfit > 0) {
        const QString quick = formatTotal(figures.quickSalesWithoutProfit, format);
        lines << (bengali ? u"(দ্রুত বিক্রির "_s + quick + u"-এ লাভ অজানা)"_s
                          : u"(profit unknown on "_s + quick + u" of quick sales)"_s);
    }
    lines << (bengali ? u"বাকি: "_s : u"Due: "_s) + due;
    return lines.join(u'\n');
}

} // namespace corvanta
