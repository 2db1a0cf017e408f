#pragma once

#include "core/platform/debouncer.h"

#include <QMetaObject>

#include <chrono>
#include <functional>

namespace corvanta {

class AppDatabase;

// Tells a screen that the offline catalogue changed, once a burst of writes has been quiet for a
// moment. Without a database it never calls back. Cancelled when destroyed.
class CatalogWatch
{
public:
    static constexpr std::chrono::milliseconds kQuietPeriod{300};

    CatalogWatch(AppDatabase *database, std::function<void()> callback);
    ~CatalogWatch();
    CatalogWatch(const CatalogWatch &) = delete;
    CatalogWatch &operator=(const CatalogWatch &) = delete;

    // No call back after this, not even for a change already seen.
    void cancel();

private:
    std::function<void()> _callback;
    Debouncer _debounce{kQuietPeriod};
    QMetaObject::Connection _subscription;
};

} // namespace corvanta
