#pragma once

#include "core/offline/lower_text.h"

// Which characters a text holds, as one bit per ASCII letter and digit, which most searches of one
// character are, and shared bits for every other character: a search of one character then reads
// a few bytes of each product instead of its texts.
namespace corvanta::letter_bits {

inline quint64 bitOf(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return quint64(1) << (c - u'a');
    if (c >= u'0' && c <= u'9')
        return quint64(1) << (26 + (c - u'0'));
    return quint64(1) << (36 + c % 28);
}

// Whether a set bit means that character for certain, not only that it may be there.
inline bool isExact(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

inline quint64 of(const LowerText &text)
{
    quint64 bits = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        bits |= bitOf(text.at(i).unicode());
    return bits;
}

} // namespace corvanta::letter_bits
