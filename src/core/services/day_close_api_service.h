#pragma once

#include "core/shop/day_close.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;

// The close record of one shop day on the backend.
class DayCloseApiService
{
public:
    explicit DayCloseApiService(ApiClient &client)
        : _client(&client)
    {}

    // The day's cash movements and its close, if it was saved; `from` and `to` bound the shop day
    // and are left out of the query when absent.
    QCoro::Task<DayCloseState> getDayClose(QString businessDate, std::optional<QString> from,
                                           std::optional<QString> to) const;

    // Saves the count; the amounts go out exactly as typed, not cut to cents.
    QCoro::Task<DayCloseRecord> createDayClose(QString businessDate, std::optional<QString> from,
                                               std::optional<QString> to, double countedCash,
                                               double openingFloat) const;

private:
    ApiClient *_client;
};

} // namespace corvanta
