/*
 * Cuts the first grapheme cluster off a text and upper-cases it; avatarLetter trims the name
 * first.
 */
#include "core/widgets/first_grapheme.h"

#include <QTextBoundaryFinder>

namespace corvanta {

QString firstGraphemeUpper(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = graphemes.toNextBoundary();
    // Upper-casing comes after the cut and may lengthen the result: "ß" becomes "SS".
    return text.left(end > 0 ? end : text.size()).toUpper();
}

QString avatarLetter(const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("?") : firstGraphemeUpper(trimmed);
}

} // namespace corvanta
