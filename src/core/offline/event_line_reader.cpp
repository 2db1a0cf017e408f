/*
 * Decodes each piece and walks it character by character, carrying the unfinished line over to the
 * next call.
 */
#include "core/offline/event_line_reader.h"

namespace corvanta {

QStringList EventLineReader::feed(QByteArrayView bytes)
{
    if (hasError())
        return {};
    const QString text = _decoder.decode(bytes);
    if (_decoder.hasError()) {
        _error = Error::notUtf8;
        return {};
    }
    QStringList lines;
    for (const QChar c : text) {
        // Pieces "a\r" and "\nb\n" give "a", then "b": the "\n" adds no empty line.
        const bool continuesBreak = _afterCarriageReturn && c == u'\n';
        _afterCarriageReturn = c == u'\r';
        if (continuesBreak)
            continue;
        if (c == u'\n' || c == u'\r') {
            lines.append(_partial);
            _partial.clear();
        } else if (_partial.size() < kMaxLineLength) {
            _partial.append(c);
        } else {
            // Lines already completed in this call are dropped too.
            _error = Error::lineTooLong;
            _partial = QString();
            return {};
        }
    }
    return lines;
}

} // namespace corvanta
