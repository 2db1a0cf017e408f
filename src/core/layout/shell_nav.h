#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace corvanta {

class AuthProvider;
class Translator;

// What the shell's navigations share: the session, the texts, and the shell's own moves.
struct ShellNav
{
    const AuthProvider &auth;
    const Translator &translator;
    // Replaces the location.
    std::function<void(const QString &location)> go;
    // Ends the session and leaves for the sign-in page.
    std::function<void()> logout;

    // The wire names of the signed-in user's roles; ["CASHIER"] while no user is loaded.
    QStringList roles() const;
    QString userName() const;
    // The roles translated, joined with " · ".
    QString roleLabel() const;
};

} // namespace corvanta
