#include "core/widgets/centred_page.h"

#include "widget_window.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

// A page holding a row wider than the window: the house page widens and scrolls sideways, a page
// that fits the viewport squeezes the row instead. Either way the column is centred at its cap
// on a window wider than that.
TEST(CentredPageTest, CapsCentresAndFitsTheColumnAsAsked)
{
    struct Case
    {
        const char *name;
        bool fitsViewport;
        int windowWidth;
        int rowWidth;
        int pageWidth; // 0: the viewport's
        bool scrollsSideways;
    };
    for (const Case &c : {Case{"capped", false, 900, 100, 600, false},
                          Case{"capped and fitted", true, 900, 100, 600, false},
                          Case{"widened by its row", false, 400, 500, 540, true},
                          Case{"squeezed into the viewport", true, 400, 500, 0, false}}) {
        SCOPED_TRACE(c.name);
        WidgetWindow window({c.windowWidth, 300});
        const CentredPage frame = makeCentredPage(
            {.maxWidth = 600, .margins = QMargins(20, 20, 20, 20), .fitsViewport = c.fitsViewport});
        frame.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *row = new QWidget;
        row->setMinimumSize(c.rowWidth, 40);
        frame.column->addWidget(row);
        window.add(frame.scroll);
        const QWidget *viewport = frame.scroll->viewport();
        QTRY_COMPARE(frame.page->width(), c.pageWidth ? c.pageWidth : viewport->width());
        const int pageWidth = frame.page->width();
        EXPECT_EQ(frame.scroll->horizontalScrollBar()->maximum() > 0, c.scrollsSideways);
        EXPECT_EQ(frame.page->mapTo(viewport, QPoint()).x(),
                  std::max(0, viewport->width() - pageWidth) / 2);
    }
}

} // namespace
} // namespace corvanta::test
