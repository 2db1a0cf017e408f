/*
 * Base fixture that runs a real ApiClient against a fake backend, with preferences in a temporary
 * directory, a token in memory and a clock moved by hand. A test sets up routes, starts requests,
 * and collects the outcome as an answer or as the ApiException it expects.
 */
#pragma once

#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/platform/preferences.h"
#include "fake_backend/fake_backend.h"

#include "support/await.h"
#include "support/manual_clock.h"
#include "support/memory_secret_store.h"
#include "support/qt_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvanta {

// GoogleTest finds this through the namespace of the enum, so it has to stay in corvanta to
// replace the default output.
inline void PrintTo(ApiErrorKind kind, std::ostream *out)
{
    *out << ApiException(kind, QString()).what();
}

} // namespace corvanta

namespace corvanta::test {

// A client on a fresh fake backend, with a stored token and no active store.
class ApiClientTest : public ::testing::Test
{
protected:
    static constexpr std::chrono::milliseconds kTimeout{3000};

    ApiClientTest()
        : _preferences(_dir.filePath(QStringLiteral("preferences.json")))
        , _secrets(QStringLiteral("token-1"))
    {}

    ApiClient &client()
    {
        // Built on first use and then kept, so the requests of one test share a single cache.
        if (!_client)
            _client = makeClient(_backend.baseUrl(), {kTimeout, kTimeout});
        return *_client;
    }

    std::unique_ptr<ApiClient> makeClient(const QUrl &base, TransferTimeouts timeouts)
    {
        return std::make_unique<ApiClient>(ApiClientSettings{base, timeouts}, _secrets,
                                           _preferences, _clock);
    }

    ApiResponse get(const QString &path, ApiRequestOptions options = {})
    {
        return await(client().get(path, std::move(options)));
    }

    // The failure of a request that must fail.
    static ApiException failureOf(QCoro::Task<ApiResponse> task)
    {
        try {
            await(std::move(task));
        } catch (const ApiException &error) {
            return error;
        }
        // Marks the test as failed but still returns a value, so the caller's own checks run on.
        // Exceptions of other types pass through to the test.
        ADD_FAILURE() << "the request succeeded";
        return ApiException(ApiErrorKind::Unknown, QString());
    }

    int hits(const QByteArray &method, const QString &path) const
    {
        return int(_backend.requestsTo(method, path).size());
    }

    // Members are destroyed in reverse order, so the client goes before the backend, preferences,
    // secrets and clock it was built with. _dir must also stay above _preferences, whose file path
    // comes from it.
    fake::FakeBackend _backend;
    QTemporaryDir _dir;
    Preferences _preferences;
    MemorySecretStore _secrets;
    ManualClock _clock;
    std::unique_ptr<ApiClient> _client;
};

} // namespace corvanta::test
