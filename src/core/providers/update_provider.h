#pragma once

#include "core/services/update_service.h"

#include <QObject>

#include <functional>

namespace corvanta {

// Whether this build must be updated before it may be used; checked once when created.
class UpdateProvider : public QObject
{
    Q_OBJECT

public:
    using StatusCheck = std::function<UpdateStatus()>;

    explicit UpdateProvider(StatusCheck check = UpdateService::checkUpdateStatus,
                            QObject *parent = nullptr);

    UpdateStatus status() const { return _status; }
    void checkForUpdate();

Q_SIGNALS:
    void changed();

private:
    StatusCheck _check;
    UpdateStatus _status = UpdateStatus::upToDate;
};

} // namespace corvanta
