#pragma once

#include "domain/customer.h"
#include "domain/stock_purchase.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class ApiClient;

// Totals of the customer and supplier books that screens outside those books show (the home
// dashboard, the day summary); the books' own clients answer with the same requests. `client`
// lives for the whole run. Failures reach the caller.

// GET "/customers/stats".
QCoro::Task<CustomerStats> getCustomerStats(ApiClient &client);
// GET "/stock-purchases/summary", bounded by `from` and `to` when given.
QCoro::Task<StockPurchaseSummary>
getStockPurchaseSummary(ApiClient &client, std::optional<QString> from, std::optional<QString> to);

} // namespace corvanta
