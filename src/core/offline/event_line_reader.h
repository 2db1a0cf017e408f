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
    // The lines that these bytes complete. Bytes that are not UTF-8 set the error for good.
    QStringList feed(QByteArrayView bytes);
    bool hasError() const { return _decoder.hasError(); }

private:
    QStringDecoder _decoder{QStringDecoder::Utf8};
    QString _partial;
    // The last piece ended with "\r": a "\n" right after it ends no further line.
    bool _afterCarriageReturn = false;
};

} // namespace corvanta
