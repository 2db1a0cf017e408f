/*
 * Looks a tender code up as a translation key and takes a result equal to the key as a miss.
 */
#include "core/i18n/payment_method_label.h"

#include "core/i18n/translator.h"

namespace corvanta {

QString paymentMethodLabel(const Translator &translator, const QString &method)
{
    if (method.trimmed().isEmpty())
        return QStringLiteral("—");
    const QString key = QStringLiteral("payment.") + method.toLower();
    const QString text = translator.tr(key);
    return text == key ? method : text;
}

} // namespace corvanta
