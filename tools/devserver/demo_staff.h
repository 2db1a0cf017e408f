#pragma once

#include "demo_auth.h"

namespace corvanta::fake {

// The demo shop's accounts: the owner and one member of staff for each other role the program
// knows, so that every role's road can be tried by hand.
QList<DemoAccount> demoAccounts(const QJsonObject &owner, const QJsonArray &stores);

} // namespace corvanta::fake
