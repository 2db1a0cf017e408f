/*
 * Filters text down to ASCII digits and applies that filter to a line edit after each user edit,
 * keeping the caret beside the same digit.
 */
#include "core/widgets/digit_field.h"

#include <QLineEdit>

#include <algorithm>

namespace corvanta {

QString asciiDigitsOf(QStringView text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}

void restrictToDigits(QLineEdit *field, int maxLength)
{
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    QObject::connect(field, &QLineEdit::textEdited, field, [field, maxLength](const QString &text) {
        const QString kept = asciiDigitsOf(text).left(maxLength);
        if (kept == text)
            return;
        // Counts the digits before the caret: an x typed into 1234 after the 2 leaves the caret at
        // 3, and "12x" holds two digits, so it returns to 2.
        const int caret =
            int(asciiDigitsOf(QStringView(text).left(field->cursorPosition())).size());
        field->setText(kept);
        field->setCursorPosition(std::min(caret, int(kept.size())));
    });
}

} // namespace corvanta
