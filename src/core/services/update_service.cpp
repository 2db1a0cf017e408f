/*
 * Answers each status request with the same constant, consulting nothing.
 */
#include "core/services/update_service.h"

namespace corvanta {

UpdateStatus UpdateService::checkUpdateStatus()
{
    return UpdateStatus::upToDate;
}

} // namespace corvanta
