/*
 * Nests a column in a page, the page in a centre widget and that in a scroll area, and hands back
 * the parts a screen fills. The scroll area has no parent yet, so the caller must place it in a
 * layout or own it.
 */
#include "core/widgets/centred_page.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace corvanta {

CentredPageOptions housePageOptions(bool wideMargins, int maxWidth)
{
    const int margin = wideMargins ? 24 : 16;
    return {.maxWidth = maxWidth, .margins = QMargins(margin, margin, margin, 24)};
}

CentredPage makeCentredPage(const CentredPageOptions &options)
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    page->setProperty("surface", QStringLiteral("page"));
    page->setMaximumWidth(options.maxWidth);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(options.margins);
    column->setSpacing(options.spacing);
    auto *centre = new QWidget;
    centre->setProperty("surface", QStringLiteral("page"));
    // The scroll area sizes the centre to no less than its smallest width, unless it is ignored.
    if (options.fitsViewport)
        centre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *centred = new QHBoxLayout(centre);
    centred->setContentsMargins(0, 0, 0, 0);
    // No alignment is given: below its maximum width the page fills the row, and beyond it the
    // layout leaves equal room on both sides.
    centred->addWidget(page);
    scroll->setWidget(centre);
    return {scroll, page, column};
}

} // namespace corvanta
