#pragma once

#include "core/services/update_service.h"

#include <QObject>

namespace corvanta {

// Whether this build must be updated before it may be used; checked once when created.
class UpdateProvider : public QObject
{
    Q_OBJECT

public:
    explicit UpdateProvider(QObject *parent = nullptr);

    UpdateStatus status() const { return _status; }
    void checkForUpdate();

Q_SIGNALS:
    void changed();

private:
    UpdateStatus _status = UpdateStatus::upToDate;
};

} // namespace corvanta
