#include "features/purchases/utils/purchase_date_label.h"

#include <QDate>
#include <QLocale>

namespace corvanta {

QString purchaseDateLabel(const QString &day, QStringView language)
{
    const QDate date = QDate::fromString(day, Qt::ISODate);
    if (!date.isValid())
        return day;
    const QLocale locale(language == u"bn" ? QLocale::Bengali : QLocale::English);
    // Kept in its own order inside a right-to-left page.
    return QChar(0x2066) + locale.toString(date, QStringLiteral("d MMM yyyy")) + QChar(0x2069);
}

} // namespace corvanta
