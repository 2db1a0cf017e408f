#pragma once

#include <QString>
#include <QStringView>

namespace corvanta {

// A text read in lower case: a lower-case text, or a text whose lower case is its ASCII letters
// lowered, which is then kept as it is and lowered as it is read: most products' names and SKUs
// need no lower-case copy of their own.
class LowerText
{
public:
    LowerText() = default;
    LowerText(QStringView text, bool lowersAscii)
        : _text(text)
        , _lowersAscii(lowersAscii)
    {}

    // Whether `lower`, the lower case of `text`, is `text` with its ASCII letters lowered.
    static bool isAsciiLowering(QStringView text, QStringView lower)
    {
        if (text.size() != lower.size())
            return false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (asciiLower(text[i]) != lower[i])
                return false;
        }
        return true;
    }
    // Whether the text holds letters outside ASCII: only then can its lower case be other than
    // its ASCII letters lowered.
    static bool isAscii(QStringView text)
    {
        for (const QChar c : text) {
            if (c.unicode() >= 128)
                return false;
        }
        return true;
    }

    qsizetype size() const { return _text.size(); }
    QChar at(qsizetype i) const { return _lowersAscii ? asciiLower(_text[i]) : _text[i]; }
    // Whether it holds `lowerNeedle`, a lower-case text.
    bool contains(QStringView lowerNeedle) const
    {
        if (!_lowersAscii)
            return _text.contains(lowerNeedle);
        const qsizetype last = _text.size() - lowerNeedle.size();
        for (qsizetype from = 0; from <= last; ++from) {
            qsizetype matched = 0;
            while (matched < lowerNeedle.size() && at(from + matched) == lowerNeedle[matched])
                ++matched;
            if (matched == lowerNeedle.size())
                return true;
        }
        return false;
    }

private:
    static QChar asciiLower(QChar c)
    {
        return c.unicode() >= u'A' && c.unicode() <= u'Z' ? QChar(c.unicode() + 32) : c;
    }

    QStringView _text;
    bool _lowersAscii = false;
};

} // namespace corvanta
