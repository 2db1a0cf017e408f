#pragma once

#include <QList>
#include <QRect>

#include <optional>

class QWidget;

namespace corvanta {

// Brings `area` of `widget` (in the widget's own coordinates) to the vertical middle of every
// scroll area that holds the widget, as far as each can scroll; the widget's own scrolling is left
// alone. Runs after the pending layout, and not at all once the widget is gone.
void revealCentred(QWidget *widget, QRect area);

inline void revealCentred(QWidget *widget)
{
    revealCentred(widget, {});
}

// The same for the widget of a list's active row; nothing while no shown row is active.
template <typename Row>
void revealActiveRow(const QList<Row *> &rows, std::optional<int> active)
{
    if (active && *active >= 0 && *active < rows.size())
        revealCentred(rows.at(*active));
}

} // namespace corvanta
