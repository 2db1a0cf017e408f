#pragma once

#include <QByteArrayView>
#include <QList>

#include <optional>

namespace corvanta {

// The texts of the elements of a JSON array text, so that each can be decoded on its own (and on
// a thread of its own). Only the array's outline is checked: brackets, braces and strings must
// balance and nothing but blanks may follow the array. The elements themselves are not checked;
// an empty one ("[1,,2]") comes out empty. None when the text is not an array in outline.
std::optional<QList<QByteArrayView>> jsonArrayElements(QByteArrayView text);

} // namespace corvanta
