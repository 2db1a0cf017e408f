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
};

} // namespace corvanta
