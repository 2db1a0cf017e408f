#pragma once

namespace corvanta {

// Whether this build may still be used.
enum class UpdateStatus { upToDate, updateRequired };

namespace UpdateService {

// There is no source that could require an update yet: every build is up to date.
UpdateStatus checkUpdateStatus();

} // namespace UpdateService

} // namespace corvanta
