/*
 * Holds the fixed table of interface languages and looks options up by code. A lookup first
 * replaces a retired code by its successor, then searches the table.
 */
#include "core/i18n/language_options.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace corvanta {

const QList<LanguageOption> &kLanguageOptions()
{
    // Built on the first call and kept until the program ends, so references to its options stay
    // valid.
    static const QList<LanguageOption> options = {
        {u"en"_s, u"EN"_s, u"English"_s, u"English"_s},
        {u"bn"_s, u"বাং"_s, u"বাংলা"_s, u"Bangla"_s},
        {u"hi"_s, u"हिं"_s, u"हिन्दी"_s, u"Hindi"_s},
        {u"ne"_s, u"नेपा"_s, u"नेपाली"_s, u"Nepali"_s},
        {u"ar"_s, u"عرب"_s, u"العربية"_s, u"Arabic"_s},
        {u"ur"_s, u"اردو"_s, u"اردو"_s, u"Urdu"_s},
        {u"es"_s, u"ES"_s, u"Español"_s, u"Spanish"_s},
        {u"it"_s, u"IT"_s, u"Italiano"_s, u"Italian"_s},
        {u"pt"_s, u"PT"_s, u"Português"_s, u"Portuguese"_s},
    };
    return options;
}

QString canonicalLanguageCode(const QString &code)
{
    static const QList<std::pair<QString, QString>> retired = {
        {u"iw"_s, u"he"_s}, {u"in"_s, u"id"_s}, {u"ji"_s, u"yi"_s},
        {u"jw"_s, u"jv"_s}, {u"mo"_s, u"ro"_s},
    };
    for (const auto &[old, current] : retired)
        if (code == old)
            return current;
    return code;
}

const LanguageOption &languageOptionFor(const QString &code)
{
    const QList<LanguageOption> &options = kLanguageOptions();
    const QString wanted = canonicalLanguageCode(code);
    const auto found =
        std::find_if(options.begin(), options.end(),
                     [&wanted](const LanguageOption &o) { return o.code == wanted; });
    // English is the fallback only because it stands first in the table, so it must stay there.
    // "iw" becomes "he", which the table lacks, and so gives English.
    return found != options.end() ? *found : options.first();
}

} // namespace corvanta
