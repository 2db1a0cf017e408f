#include "core/offline/event_line_reader.h"

namespace corvanta {

QStringList EventLineReader::feed(QByteArrayView bytes)
{
    const QString text = _decoder.decode(bytes);
    QStringList lines;
    if (_decoder.hasError())
        return lines;
    for (const QChar c : text) {
        const bool continuesBreak = _afterCarriageReturn && c == u'\n';
        _afterCarriageReturn = c == u'\r';
        if (continuesBreak)
            continue;
        if (c == u'\n' || c == u'\r') {
            lines.append(_partial);
            _partial.clear();
        } else {
            _partial.append(c);
        }
    }
    return lines;
}

} // namespace corvanta
