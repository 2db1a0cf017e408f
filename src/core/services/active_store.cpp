/*
 * Reads the id from the preferences on each call, keeping no copy.
 */
#include "core/services/active_store.h"

#include "core/platform/preferences.h"

namespace corvanta {

std::optional<QString> activeStoreId(const Preferences &preferences)
{
    return preferences.getString(kActiveStorePreference);
}

} // namespace corvanta
