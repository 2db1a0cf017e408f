#pragma once

#include <QString>

#include <optional>

namespace corvanta {

// The translation key of what is wrong with a typed e-mail address ("validation.required" or
// "auth.invalidEmail"), or nothing when it is fine. Surrounding blanks are not held against it;
// the address is sent trimmed.
std::optional<QString> emailProblem(const QString &typed);

} // namespace corvanta
