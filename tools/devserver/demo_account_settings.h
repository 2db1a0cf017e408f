#pragma once

#include <memory>

namespace corvanta::fake {

class FakeBackend;
struct DemoAuthState;

// The signed-in user's own settings (profile, e-mail, sessions) and the organisation's rules,
// stores, staff and invitations, kept in memory while the server runs.
void installDemoAccountSettings(FakeBackend &backend, std::shared_ptr<DemoAuthState> state);

} // namespace corvanta::fake
