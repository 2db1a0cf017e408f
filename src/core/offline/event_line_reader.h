#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

namespace corvanta {

// Cuts the bytes of an event stream into lines of UTF-8 text as they arrive. "\n", "\r\n" and "\r"
// end a line; a line is given out only once its end has arrived, and a character split between
// two pieces is put together again.
class EventLineReader
{
public:
    // The longest line kept while its end has not arrived, in UTF-16 code units. Event lines are
    // short; a peer that never ends one must not make the reader grow without bound.
    static constexpr qsizetype kMaxLineLength = 1024 * 1024;

    enum class Error { none, notUtf8, lineTooLong };

    // The lines that these bytes complete. Bytes that are not UTF-8, or a line longer than
    // kMaxLineLength, set the error for good; from then on nothing more is given out.
    QStringList feed(QByteArrayView bytes);
    bool hasError() const { return _error != Error::none; }
    Error error() const { return _error; }

private:
    QStringDecoder _decoder{QStringDecoder::Utf8};
    QString _partial;
    // The last piece ended with "\r": a "\n" right after it ends no further line.
    bool _afterCarriageReturn = false;
    Error _error = Error::none;
};

} // namespace corvanta
