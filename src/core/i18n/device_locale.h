#pragma once

#include <QString>
#include <QStringList>

namespace corvanta {

// The language to start in: the first of the device's preferred locales (in its order of
// preference, such as "fr-FR", "bn-BD") whose language the interface speaks, compared in canonical
// form (an old code such as "iw" counts as "he"); English when none is. The country plays no part.
QString detectDeviceLocale(const QStringList &preferredLocales);

// The same for the locales the system prefers.
QString detectDeviceLocale();

} // namespace corvanta
