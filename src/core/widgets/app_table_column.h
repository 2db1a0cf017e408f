#pragma once

#include <QString>

namespace corvanta {

// A column of a table form.
struct AppTableColumn
{
    // Already translated.
    QString label;
    // Share of the row width.
    int flex = 1;
    // Header and cells aligned to the end edge.
    bool numeric = false;
    // A column of this many pixels; the flexible columns share what the fixed ones leave.
    int fixedWidth = 0;
};

} // namespace corvanta
