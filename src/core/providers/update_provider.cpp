#include "core/providers/update_provider.h"

namespace corvanta {

UpdateProvider::UpdateProvider(QObject *parent)
    : QObject(parent)
{
    checkForUpdate();
}

void UpdateProvider::checkForUpdate()
{
    const UpdateStatus status = UpdateService::checkUpdateStatus();
    if (status == _status)
        return;
    _status = status;
    Q_EMIT changed();
}

} // namespace corvanta
