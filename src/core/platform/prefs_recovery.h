#pragma once

#include "core/platform/preferences.h"

#include <memory>

namespace corvanta {

// Opens the preferences at start-up, before anything reads them. A file that does not parse is
// set aside under its name with ".corrupt" appended (replacing an older one) and the store starts
// empty; every other failure propagates. `setAside`, when given, tells whether that happened.
std::unique_ptr<Preferences> recoverCorruptPrefs(const QString &path, bool *setAside = nullptr);

} // namespace corvanta
