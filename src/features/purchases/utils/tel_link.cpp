/*
 * Filters a written phone number down to what can be dialled and wraps it in a tel: address.
 */
#include "features/purchases/utils/tel_link.h"

namespace corvanta {

std::optional<QUrl> telLink(const QString &phone)
{
    QString dialable;
    bool anyDigit = false;
    for (const QChar character : phone.trimmed()) {
        // isDigit also accepts digits of other scripts; the bound keeps 0 to 9 only.
        if (character.isDigit() && character.unicode() < 128) {
            dialable.append(character);
            anyDigit = true;
        } else if ((character == u'+' && dialable.isEmpty()) || character == u'*' ||
                   character == u'#') {
            dialable.append(character);
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // "#" becomes %23, as a bare one would start the URL's fragment.
    return QUrl(QStringLiteral("tel:") +
                QString::fromLatin1(QUrl::toPercentEncoding(dialable, "+*")));
}

} // namespace corvanta
