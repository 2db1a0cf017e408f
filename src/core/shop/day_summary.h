#pragma once

#include "domain/instant.h"

#include <QString>

#include <optional>

namespace corvanta {

struct FormatContext;

// Whether to offer the day summary: the shop's clock has reached the closing time and the summary
// has not been seen on this shop day yet.
bool shouldShowDaySummary(const std::optional<QString> &closingTime,
                          const std::optional<QString> &seenDateKey, Instant shopNow);

// The figures of the shop day that the summary message reports.
struct DaySummaryFigures
{
    qint64 salesCount = 0;
    double salesTotal = 0;
    double profit = 0;
    double due = 0;
    double quickSalesWithoutProfit = 0; // takings of quick sales whose profit is unknown
};

// The shareable text of the day summary, in Bengali for the language "bn" and in English otherwise,
// one line per fact.
QString daySummaryMessage(const QString &dateText, const QString &shopName,
                          const DaySummaryFigures &figures, const FormatContext &format);

} // namespace corvanta
