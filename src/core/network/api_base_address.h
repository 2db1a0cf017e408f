#pragma once

#include <QStringList>
#include <QUrl>

namespace corvanta {

class Preferences;

// The preference that holds the backend's base address when neither the command line nor the
// environment gives one.
inline const QString kApiBasePreference = QStringLiteral("api_base_url");

// The backend's base address ("https://shop.example/api"), from the command line's
// "--api-base URL" (or "--api-base=URL"), else the environment variable CORVANTA_API_BASE, else
// the preference. Throws std::invalid_argument when none is given or the address is refused
// (see checkedApiBase).
QUrl resolveApiBase(const QStringList &arguments, const Preferences &preferences);

// The address without trailing slashes. Only https is accepted, except on a loopback host
// (127.0.0.0/8, ::1, localhost), where plain http serves tests and the development server.
// Throws std::invalid_argument for anything else.
QUrl checkedApiBase(const QString &address);

} // namespace corvanta
