/*
 * Runs the check once in the constructor, before a listener can connect, and signals only a status
 * that differs from the stored one.
 */
#include "core/providers/update_provider.h"

namespace corvanta {

UpdateProvider::UpdateProvider(StatusCheck check, QObject *parent)
    : QObject(parent)
    , _check(std::move(check))
{
    checkForUpdate();
}

void UpdateProvider::checkForUpdate()
{
    const UpdateStatus status = _check();
    if (status == _status)
        return;
    _status = status;
    Q_EMIT changed();
}

} // namespace corvanta
