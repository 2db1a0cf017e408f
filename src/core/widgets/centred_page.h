#pragma once

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace corvanta {

// The page of a list or report screen: a column at most `maxWidth` wide, centred on the page
// surface inside a frameless scroll area, with the house margins (24 on wide windows, else 16;
// 24 under the last item) and 16 between items.
struct CentredPage
{
    QScrollArea *scroll;
    QWidget *page;
    QVBoxLayout *column;
};

CentredPage makeCentredPage(bool wideMargins, int maxWidth = 1280);

} // namespace corvanta
