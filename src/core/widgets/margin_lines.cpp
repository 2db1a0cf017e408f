/*
 * Builds the two price notes as HTML, escaping the caller's text piece by piece so that only the
 * tags added here act as markup.
 */
#include "core/widgets/margin_lines.h"

#include "core/theme/app_colors.h"

#include <QColor>

namespace corvanta {

QString profitLineHtml(const QString &text, const QString &amount)
{
    const QString placeholder = QStringLiteral("{{amount}}");
    // The two-argument arg() fills both markers in one pass, so a "%1" inside the amount stays as
    // it is.
    const QString bold = QStringLiteral("<b style=\"color:%1\">%2</b>")
                             .arg(QColor(AppColors::inStock).name(), amount.toHtmlEscaped());
    const qsizetype at = text.indexOf(placeholder);
    if (at < 0)
        return text.toHtmlEscaped() + bold;
    const qsizetype rest = at + placeholder.size();
    // For "Gain {{amount}} each", `at` is 5 and `rest` 15; no second placeholder follows, so -1
    // takes all of " each".
    const qsizetype next = text.indexOf(placeholder, rest);
    return text.left(at).toHtmlEscaped() + bold +
           text.mid(rest, next < 0 ? -1 : next - rest).toHtmlEscaped();
}

QString lossLineHtml(const QString &text)
{
    return QStringLiteral("<span style=\"color:%1; font-weight:600\">● %2</span>")
        .arg(QColor(AppColors::error).name(), text.toHtmlEscaped());
}

} // namespace corvanta
