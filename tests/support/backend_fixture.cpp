/*
 * Wires a client to the fake backend with the environment's secrets and clock, and counts the
 * requests that reached the backend.
 */
#include "support/backend_fixture.h"

namespace corvanta::test {

BackendEnvironment::BackendEnvironment(const BackendSetup &setup)
    : clock(setup.now)
    , secrets(setup.token)
{}

int BackendEnvironment::hits(const QByteArray &method, const QString &path) const
{
    return int(backend.requestsTo(method, path).size());
}

void BackendEnvironment::sendMarkerRequest(ApiClient &client)
{
    backend.on("GET", kMarkerPath, fake::FakeResponse::json("{}"));
    // Asked of the network every time, never answered from the cache.
    const QString path = kMarkerPath;
    ApiRequestOptions options{.noCache = true};
    // Rethrows the request's error, or throws when no answer came within 60 seconds.
    await(client.get(path, std::move(options)));
}

std::unique_ptr<ApiClient> BackendEnvironment::makeClient(const QUrl &base,
                                                          TransferTimeouts timeouts,
                                                          const Preferences &preferences)
{
    return std::make_unique<ApiClient>(ApiClientSettings{base, timeouts}, secrets, preferences,
                                       clock);
}

// Members are built in declaration order, so preferences exists before client receives it.
ClientRun::ClientRun(BackendEnvironment &environment, TransferTimeouts timeouts)
    : preferences(environment.preferencesPath())
    , client(ApiClientSettings{environment.backend.baseUrl(), timeouts}, environment.secrets,
             preferences, environment.clock)
{}

// BackendEnvironment is the first base, so its backend, folder, secrets and clock exist before
// ClientRun uses them and outlive it.
BackendFixture::BackendFixture(const BackendSetup &setup)
    : BackendEnvironment(setup)
    , ClientRun(*this, setup.timeouts)
{}

} // namespace corvanta::test
