/*
 * Runs detectDeviceLocale over lists of preferred language tags and compares the language code it
 * picks.
 */
#include "core/i18n/device_locale.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

TEST(DeviceLocale, FirstPreferredLanguageTheInterfaceSpeaksElseEnglish)
{
    const struct
    {
        // Most preferred first: "ne-NP" wins over "hi-IN", while "fr-FR" is passed over for
        // "bn-BD".
        QStringList preferred;
        const char *language;
    } cases[] = {
        {{"fr-FR", "bn-BD"}, "bn"}, // the country plays no part
        {{"de-DE"}, "en"},
        {{"pt-BR"}, "pt"},
        {{"ar-SA", "en-US"}, "ar"},
        {{"ur_PK"}, "ur"},
        {{"ne-NP", "hi-IN"}, "ne"},
        {{}, "en"},
        {{"C"}, "en"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.preferred.join(u',').toStdString());
        EXPECT_EQ(detectDeviceLocale(c.preferred), c.language);
    }
}
