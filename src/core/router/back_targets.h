#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace corvanta {

// Where back leads from a location: its return target; the purchase of a purchase's pay page;
// the reports (with their period) from the product sales; the first segment of a deeper page;
// nothing from a top-level page.
std::optional<QString> backTargetFor(QStringView location);

// The target with "returnTo" set to the current location (an earlier "returnTo" is replaced in
// its place, a new one goes last).
QString withReturnTo(QStringView target, QStringView current);

// The location's "returnTo", decoded, when it is a location inside the application: a path of
// the route table, written from "/" and not "//". Anything else (an address with a scheme or a
// host, a path of no route) is never followed.
std::optional<QString> returnToOf(QStringView location);

} // namespace corvanta
