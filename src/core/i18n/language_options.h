#pragma once

#include <QList>
#include <QString>

namespace corvanta {

// One language of the interface as the language menus show it.
struct LanguageOption
{
    QString code;
    QString shortLabel; // at most four characters
    QString nativeName;
    QString englishName;
};

// The languages of the interface, in menu order (the translator's order).
const QList<LanguageOption> &kLanguageOptions();

// The current code of a language: retired codes ("iw", "in", "ji") give their successors.
QString canonicalLanguageCode(const QString &code);

// The option of a language code, or English when the language is not offered.
const LanguageOption &languageOptionFor(const QString &code);

} // namespace corvanta
