/*
 * Turns physical keys into pad commands and applies pad keys to the typed text, which stays a
 * string until its amount is needed.
 */
#include "core/widgets/numpad_entry.h"

#include "domain/json.h"

#include <QKeyEvent>

namespace corvanta {

std::optional<NumpadKeyCommand> numpadKeyCommand(const QKeyEvent &event)
{
    if (event.type() != QEvent::KeyPress)
        return std::nullopt;
    const QString text = event.text();
    // Compared with the ASCII range, so digits of other scripts are not taken.
    const bool digit = text.size() == 1 && text[0] >= u'0' && text[0] <= u'9';
    if (digit || text == NumpadKeys::point)
        return NumpadKeyCommand{NumpadKeyCommand::Kind::entry, text};
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return NumpadKeyCommand{NumpadKeyCommand::Kind::entry, NumpadKeys::back};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return NumpadKeyCommand{NumpadKeyCommand::Kind::confirm, {}};
    case Qt::Key_Escape:
        return NumpadKeyCommand{NumpadKeyCommand::Kind::close, {}};
    default:
        return std::nullopt;
    }
}

QString applyPlainEntry(const QString &typed, const QString &key)
{
    // Taking back from an empty text leaves it empty.
    if (key == NumpadKeys::back)
        return typed.chopped(typed.isEmpty() ? 0 : 1);
    if (key == NumpadKeys::point)
        return typed.contains(NumpadKeys::point) ? typed : typed + key;
    // "0" then "5" gives "5" and "0" then "0" stays "0", while "0." then "5" gives "0.5".
    return typed == u"0" ? key : typed + key;
}

double typedAmount(const QString &typed)
{
    return parseDecimal(typed).value_or(0);
}

bool isAcceptableAmount(double amount)
{
    // Zero is refused, which also covers text that is no number, as typedAmount() turns it into 0.
    return amount > 0 && amount <= kMaxNumpadAmount;
}

} // namespace corvanta
