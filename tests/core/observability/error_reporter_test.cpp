#include "core/observability/error_reporter.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace corvanta;

static_assert(noexcept(ErrorReporter::report(std::exception_ptr())));

TEST(ErrorReporter, ReturnsNormallyForAnyError)
{
    try {
        throw std::runtime_error("token=secret");
    } catch (...) {
        ErrorReporter::report(std::current_exception(), "SyncEngine.drain row=42");
    }
    try {
        throw 7;
    } catch (...) {
        ErrorReporter::report(std::current_exception());
    }
    ErrorReporter::report(std::exception_ptr());
    SUCCEED();
}
