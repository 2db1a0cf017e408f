#pragma once

#include <QString>
#include <QStringView>

namespace corvanta {

// A purchase day (yyyy-MM-dd) as its date box shows it: in Bengali for Bengali and in English for
// every other language, in its own order whatever the page's direction; a text that is no day
// stays as it is.
QString purchaseDateLabel(const QString &day, QStringView language);

} // namespace corvanta
