/*
 * Turns JSON values into column text and back, with a stored text that is not an array read as
 * none.
 */
#include "core/db/json_text.h"

namespace corvanta {

QString jsonText(const JsonValue &value)
{
    return QString::fromUtf8(toJsonBytes(value));
}

std::optional<JsonArray> decodeJsonArray(const QString &text)
{
    try {
        const JsonValue value = parseJson(text.toUtf8());
        if (value.isArray())
            return value.toArray();
    } catch (const JsonSyntaxError &) {
    }
    return std::nullopt;
}

QStringList jsonTexts(const JsonArray &array)
{
    QStringList texts;
    // Strings skip jsonText, which would quote them: ["a",1] gives a and 1.
    for (const JsonValue &element : array)
        texts.append(element.isString() ? element.toString() : jsonText(element));
    return texts;
}

} // namespace corvanta
