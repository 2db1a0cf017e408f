#pragma once

#include <QCoroTask>

#include <functional>

namespace corvanta {

class ApiCacheManager;

// A screen's own reload of its data. It catches, reports and shows its own failures.
using ReloadOperation = std::function<QCoro::Task<void>()>;

// Reloads from the server rather than from the response cache: marks every cached answer stale,
// then runs the reload. The stale copies stay as the offline fallback.
QCoro::Task<void> refreshFromServer(ApiCacheManager &cache, ReloadOperation reload);

} // namespace corvanta
