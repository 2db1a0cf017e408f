#pragma once

#include "core/network/api_client.h"
#include "core/platform/preferences.h"
#include "fake_backend/fake_backend.h"

#include "support/await.h"
#include "support/manual_clock.h"
#include "support/memory_secret_store.h"
#include "support/qt_printers.h"

#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>

namespace corvanta::test {

// How a fixture's program starts against the fake backend.
struct BackendSetup
{
    // The session token in the secret store; none for a program that has not signed in.
    std::optional<QString> token = std::nullopt;
    Instant now{};
    TransferTimeouts timeouts{std::chrono::seconds(3), std::chrono::seconds(3)};
};

// What outlives one run of the program: the fake backend, the folder of the program's files, the
// secret store (as the keychain does) and the clock that the test moves.
struct BackendEnvironment
{
    explicit BackendEnvironment(const BackendSetup &setup = {});

    QString preferencesPath() const { return dir.filePath(QStringLiteral("preferences.json")); }
    int hits(const QByteArray &method, const QString &path) const;
    // Sends a request of the test's own to kMarkerPath through the client and waits for its
    // answer. The client sends requests in the order they were asked for: what the code under test
    // asked it for before has been sent by then, so a test can assert that nothing was.
    void sendMarkerRequest(ApiClient &client);
    static inline const QString kMarkerPath = QStringLiteral("/test-marker");
    // A client of its own to another address or with other time limits.
    std::unique_ptr<ApiClient> makeClient(const QUrl &base, TransferTimeouts timeouts,
                                          const Preferences &preferences);

    fake::FakeBackend backend;
    QTemporaryDir dir;
    ManualClock clock;
    MemorySecretStore secrets;
};

// One run of the program against an environment: the preferences opened from their file and the
// HTTP client.
struct ClientRun
{
    ClientRun(BackendEnvironment &environment, TransferTimeouts timeouts);

    Preferences preferences;
    ApiClient client;
};

// The fake backend and the parts of the program that talk to it, for the tests of every module:
// preferences in a folder of their own, an in-memory secret store, a clock that the test moves
// and the HTTP client. Fixtures build on it, as a base or a member.
struct BackendFixture : BackendEnvironment, ClientRun
{
    explicit BackendFixture(const BackendSetup &setup = {});

    std::unique_ptr<ApiClient> makeClient(const QUrl &base, TransferTimeouts timeouts)
    {
        return BackendEnvironment::makeClient(base, timeouts, preferences);
    }
};

} // namespace corvanta::test
