#pragma once

#include "core/network/api_exception.h"

#include "support/backend_fixture.h"

#include <gtest/gtest.h>

namespace corvanta {

inline void PrintTo(ApiErrorKind kind, std::ostream *out)
{
    *out << ApiException(kind, QString()).what();
}

} // namespace corvanta

namespace corvanta::test {

// A client on a fresh fake backend, with a stored token and no active store.
class ApiClientTest : public ::testing::Test, public BackendFixture
{
protected:
    static constexpr std::chrono::milliseconds kTimeout{3000};

    ApiClientTest()
        : BackendFixture({.token = QStringLiteral("token-1"), .timeouts = {kTimeout, kTimeout}})
    {}

    ApiResponse get(const QString &path, ApiRequestOptions options = {})
    {
        return await(client.get(path, std::move(options)));
    }

    // The failure of a request that must fail.
    static ApiException failureOf(QCoro::Task<ApiResponse> task)
    {
        try {
            await(std::move(task));
        } catch (const ApiException &error) {
            return error;
        }
        ADD_FAILURE() << "the request succeeded";
        return ApiException(ApiErrorKind::Unknown, QString());
    }
};

} // namespace corvanta::test
