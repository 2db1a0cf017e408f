#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace corvanta {

// The vertical scroll offsets of recently visited locations, newest last, at most kCapacity.
class ScrollOffsets
{
public:
    static constexpr qsizetype kCapacity = 40;

    // Moves the location to the newest place; a negative offset is kept as 0.
    void save(const QString &location, int offset);
    std::optional<int> offsetFor(const QString &location) const;
    qsizetype size() const { return _entries.size(); }

private:
    QList<std::pair<QString, int>> _entries;
};

} // namespace corvanta
