#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace corvanta::fake {

class FakeBackend;

// Sign-in, registration with a one-time code, password reset and the security PIN for the dev
// server's demo shop. The codes it would e-mail are printed to standard output instead, so that a
// person can finish a registration or a reset by hand.
class DemoAuth
{
public:
    // The demo owner signs in with `password`.
    DemoAuth(QJsonObject owner, QJsonArray stores, QString password);
    ~DemoAuth();

    void install(FakeBackend &backend) const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace corvanta::fake
