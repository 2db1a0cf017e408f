/*
 * Matches the preferred locales in turn against the translator's languages and gives back the
 * translator's own code, not the locale's name.
 */
#include "core/i18n/device_locale.h"

#include "core/i18n/translator.h"

#include <QLocale>

namespace corvanta {

QString detectDeviceLocale(const QStringList &preferredLocales)
{
    for (const QString &name : preferredLocales) {
        const QLocale::Language language = QLocale(name).language();
        // QLocale turns a name it cannot parse into the C locale.
        if (language == QLocale::C || language == QLocale::AnyLanguage)
            continue;
        for (const QString &supported : Translator::supportedLanguages()) {
            if (QLocale(supported).language() == language)
                return supported;
        }
    }
    return QStringLiteral("en");
}

QString detectDeviceLocale()
{
    return detectDeviceLocale(QLocale::system().uiLanguages());
}

} // namespace corvanta
