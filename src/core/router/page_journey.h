#pragma once

#include <QString>

#include <optional>

namespace corvanta {

// How the user got to the current page: to a child page, back to the parent, or elsewhere.
enum class PageMove { lateral, deeper, back };

// The location most recently arrived at and the move that led there. A page is the parent of
// another when the other's back target has its path.
class PageJourney
{
public:
    // Arriving again at the current location (a rebuild) changes nothing; the first arrival of
    // the run is lateral.
    void arriveAt(const QString &location);

    PageMove move() const { return _move; }
    bool isArriving(const QString &location) const { return _current == location; }

    static PageMove classify(const QString &from, const QString &to);

private:
    std::optional<QString> _current;
    PageMove _move = PageMove::lateral;
};

} // namespace corvanta
