#pragma once

#include "core/services/report_records.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;

// A shop day's takings as the day summary shows them.
struct DayTakings
{
    ReportSummary summary{};
    // What customers owe; 0 when that could not be read.
    double due = 0;
};

// The takings between `from` and `to` (the shop day); none when the day saw no trade. Fails with
// the client's failure when the summary cannot be read.
QCoro::Task<std::optional<DayTakings>> loadDayTakings(ApiClient &client, QString from, QString to);

} // namespace corvanta
