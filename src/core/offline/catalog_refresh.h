#pragma once

#include "core/network/shared_outcome.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

class ApiClient;
class AppDatabase;

// The id of the store the user works in right now, or none.
using ActiveStoreSource = std::function<std::optional<QString>()>;

// Brings the active store's offline catalogue up to date from the backend's cursor-paged change
// feed. One refresh runs at a time: calls during a refresh join it and ask for one more pass, and
// a pass that lost a race with another writer of the cache is repeated, up to five passes.
class CatalogRefresh : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxPasses = 5;
    static constexpr int kMaxPagesPerPass = 50;

    CatalogRefresh(AppDatabase &database, ApiClient &client, ActiveStoreSource activeStore,
                   QObject *parent = nullptr);

    // The running refresh, or a new one; true when some pass wrote a delta. Never fails: a failed
    // pass is reported and changes nothing.
    std::shared_ptr<SharedOutcome<bool>> start();
    bool isRunning() const { return _running != nullptr; }
    // Why the last finished pass failed; null when it did not. An earlier failure is forgotten as
    // soon as a pass gets through.
    std::exception_ptr lastFailure() const { return _lastFailure; }

private:
    enum class Pass { unchanged, applied, lost };

    QCoro::Task<> runUntilCurrent(std::shared_ptr<SharedOutcome<bool>> outcome);
    QCoro::Task<Pass> runPass();

    AppDatabase &_database;
    ApiClient &_client;
    ActiveStoreSource _activeStore;
    std::shared_ptr<SharedOutcome<bool>> _running;
    // A refresh was asked for, or a pass lost its race, while a pass ran.
    bool _again = false;
    std::exception_ptr _lastFailure;
};

} // namespace corvanta
