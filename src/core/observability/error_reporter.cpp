#include "core/observability/error_reporter.h"

namespace corvanta {

void ErrorReporter::report(const std::exception_ptr &, const QString &) noexcept {}

} // namespace corvanta
