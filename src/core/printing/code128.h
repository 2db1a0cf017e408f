#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// The modules of the Code 128 symbol for `text`, left to right (true is a bar), without quiet
// zones. Nothing when the text is empty, too long, or holds a character outside ASCII.
std::optional<QList<bool>> code128Modules(const QString &text);

} // namespace corvanta
