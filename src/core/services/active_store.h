#pragma once

#include <QString>

#include <optional>

namespace corvanta {

class Preferences;

// The preference under which the session keeps the id of the store in use.
inline const QString kActiveStorePreference = QStringLiteral("active_store_id");

// The store in use, for code that has no session object at hand; nothing when none was chosen.
std::optional<QString> activeStoreId(const Preferences &preferences);

} // namespace corvanta
