#pragma once

#include <QString>

#include <exception>

namespace corvanta {

class Translator;

// The one line a screen shows for a caught failure: no connection, the maintenance text, the
// server's own message, `fallback`, or "the server could not be reached". Never throws.
QString writeErrorMessage(const Translator &translator, const std::exception &error,
                          const QString &fallback);
// The same for a failure caught whatever it was: one that is no std::exception gets `fallback`.
QString writeErrorMessage(const Translator &translator, const std::exception_ptr &failure,
                          const QString &fallback);

// A failure of the HTTP client that got no answer: a time-out, a lost connection or an
// unclassified failure without a response. Such failures are worded as "no internet".
bool isNoConnectionError(const std::exception &error);

// A 503 answer whose body has the code "MAINTENANCE_MODE".
bool isMaintenanceError(const std::exception &error);

// The maintenance line of such an answer (its custom message or the standard text).
QString maintenanceMessageFrom(const Translator &translator, const std::exception &error);

// The trimmed message when the backend marks it custom and it is not empty, else the standard
// maintenance text.
QString resolveMaintenanceMessage(const Translator &translator, bool custom,
                                  const QString &message);

} // namespace corvanta
