#include "core/widgets/centred_page.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace corvanta {

CentredPage makeCentredPage(bool wideMargins, int maxWidth)
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    page->setProperty("surface", QStringLiteral("page"));
    page->setMaximumWidth(maxWidth);
    auto *column = new QVBoxLayout(page);
    const int margin = wideMargins ? 24 : 16;
    column->setContentsMargins(margin, margin, margin, 24);
    column->setSpacing(16);
    auto *centre = new QWidget;
    centre->setProperty("surface", QStringLiteral("page"));
    auto *centred = new QHBoxLayout(centre);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addWidget(page);
    scroll->setWidget(centre);
    return {scroll, page, column};
}

} // namespace corvanta
