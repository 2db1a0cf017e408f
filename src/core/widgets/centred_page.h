#pragma once

#include <QMargins>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace corvanta {

// The page of a screen: a column at most `maxWidth` wide, centred on the page surface inside a
// frameless scroll area.
struct CentredPage
{
    QScrollArea *scroll;
    QWidget *page;
    QVBoxLayout *column;
};

struct CentredPageOptions
{
    // The width of the column, its margins included.
    int maxWidth = 1280;
    QMargins margins;
    int spacing = 16;
    // The column is squeezed into the viewport rather than widening the page past it, for a
    // page whose rows give way (elided texts, wrapping) instead of scrolling sideways.
    bool fitsViewport = false;
};

// The house page of a list or report screen: margins of 24 on wide windows, else 16, and 24
// under the last item; 16 between items.
CentredPageOptions housePageOptions(bool wideMargins, int maxWidth = 1280);

CentredPage makeCentredPage(const CentredPageOptions &options);

inline CentredPage makeCentredPage(bool wideMargins, int maxWidth = 1280)
{
    return makeCentredPage(housePageOptions(wideMargins, maxWidth));
}

} // namespace corvanta
