/*
 * Splits the text of a JSON array at its top-level commas in one pass, without decoding the
 * elements. The scan tracks nesting depth and whether it is inside a string, and returns views
 * into the caller's bytes, so those bytes must outlive the result.
 */
#include "core/offline/json_array_text.h"

namespace corvanta {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

} // namespace

std::optional<QList<QByteArrayView>> jsonArrayElements(QByteArrayView text)
{
    text = trimmed(text);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return std::nullopt;

    QList<QByteArrayView> elements;
    // Counts brackets opened inside the array. The array's own opening bracket is skipped, so a
    // comma at depth 0 separates elements.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    qsizetype start = 1;
    // The closing bracket is read too: it ends the last element.
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            ++depth;
            break;
        case ']':
        case '}':
            if (depth == 0) {
                // Only the last character may close the array itself.
                if (c != ']' || i != text.size() - 1)
                    return std::nullopt;
                const QByteArrayView last = trimmed(text.sliced(start, i - start));
                // "[]" holds nothing; "[1,]" ends with an empty element.
                if (!last.isEmpty() || !elements.isEmpty())
                    elements.append(last);
                return elements;
            }
            --depth;
            break;
        case ',':
            if (depth == 0) {
                elements.append(trimmed(text.sliced(start, i - start)));
                start = i + 1;
            }
            break;
        default:
            break;
        }
    }
    // Reached when a string or a nested bracket is still open: in "[[1]" the final bracket only
    // brings the depth from 1 to 0.
    return std::nullopt;
}

} // namespace corvanta
