#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <memory>

namespace corvanta::fake {

class FakeBackend;
struct DemoAuthState;

// A user of the demo shop and the stores that user may open.
struct DemoAccount
{
    QJsonObject user;
    QJsonArray stores;
};

// Sign-in, registration with a one-time code, password reset and the security PIN for the dev
// server's demo shop. The codes it would e-mail are printed to standard output instead, so that a
// person can finish a registration or a reset by hand.
class DemoAuth
{
public:
    // Every demo account signs in with `password`; "/users/me" answers the signed-in one.
    DemoAuth(const QList<DemoAccount> &accounts, QString password);
    ~DemoAuth();

    void install(FakeBackend &backend) const;
    // The accounts, their sessions and the organisation's stores and rules, as the saved shop keeps
    // them (passwords and session tokens only as digests), and the same put back.
    QJsonObject state() const;
    void restore(const QJsonObject &saved) const;

private:
    std::shared_ptr<DemoAuthState> _state;
};

} // namespace corvanta::fake
