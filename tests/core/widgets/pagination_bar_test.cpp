#include "core/widgets/pagination_bar.h"

#include "core/i18n/translator.h"

#include "support/qt_printers.h"
#include "widget_window.h"

#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

class PaginationBarTest : public ::testing::Test
{
protected:
    PaginationBar *bar(int current, int total)
    {
        auto *pages = _window.add(new PaginationBar(_translator));
        pages->setPages(current, total);
        QCoreApplication::processEvents();
        return pages;
    }

    static QPushButton *button(PaginationBar *bar, const QString &name)
    {
        // Replaced buttons linger until the event loop deletes them; only shown ones count.
        for (QPushButton *candidate : bar->findChildren<QPushButton *>(name))
            if (!candidate->isHidden())
                return candidate;
        return nullptr;
    }

    Translator _translator;
    WidgetWindow _window{{1100, 200}};
};

TEST_F(PaginationBarTest, OnePageOrNoneShowsNothing)
{
    EXPECT_EQ(bar(1, 0)->height(), 0);
    EXPECT_EQ(bar(1, 1)->height(), 0);
    EXPECT_GT(bar(1, 2)->height(), 0);
    EXPECT_EQ(bar(1, 1)->findChild<QPushButton *>(), nullptr);
}

TEST_F(PaginationBarTest, StepsStopAtTheFirstAndLastPage)
{
    struct Case
    {
        int current;
        int total;
        bool previous;
        bool next;
    };
    const Case cases[] = {
        {1, 2, false, true}, {2, 2, true, false}, {5, 10, true, true}, {9, 5, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " of " << c.total);
        PaginationBar *pages = bar(c.current, c.total);
        EXPECT_EQ(button(pages, QStringLiteral("pagePrevious"))->isEnabled(), c.previous);
        EXPECT_EQ(button(pages, QStringLiteral("pageNext"))->isEnabled(), c.next);
    }
}

TEST_F(PaginationBarTest, ShowsOneSetOfButtonsWhenPagesArriveAsItIsPlaced)
{
    auto *pages = new PaginationBar(_translator);
    _window.host().layout()->addWidget(pages);
    pages->setPages(5, 10);
    QCoreApplication::processEvents();
    int shown = 0;
    for (QPushButton *button : pages->findChildren<QPushButton *>(QStringLiteral("page5")))
        shown += button->isVisible();
    EXPECT_EQ(shown, 1);
}

TEST_F(PaginationBarTest, ButtonsAskForTheirPageIncludingTheCurrentOne)
{
    PaginationBar *pages = bar(5, 10);
    QSignalSpy wanted(pages, &PaginationBar::pageChangeRequested);
    QTest::mouseClick(button(pages, QStringLiteral("pageNext")), Qt::LeftButton);
    QTest::mouseClick(button(pages, QStringLiteral("pagePrevious")), Qt::LeftButton);
    QTest::mouseClick(button(pages, QStringLiteral("page5")), Qt::LeftButton);
    QTest::mouseClick(button(pages, QStringLiteral("page10")), Qt::LeftButton);
    ASSERT_EQ(wanted.count(), 4);
    EXPECT_EQ(wanted[0][0].toInt(), 6);
    EXPECT_EQ(wanted[1][0].toInt(), 4);
    EXPECT_EQ(wanted[2][0].toInt(), 5);
    EXPECT_EQ(wanted[3][0].toInt(), 10);
    EXPECT_EQ(button(pages, QStringLiteral("page3")), nullptr) << "page 3 hides behind a gap";
}

TEST_F(PaginationBarTest, APageOutsideTheRangeHighlightsNoButton)
{
    PaginationBar *pages = bar(9, 5);
    for (QPushButton *page : pages->findChildren<QPushButton *>())
        EXPECT_FALSE(page->property("pageCurrent").toBool()) << page->objectName().toStdString();
}

TEST_F(PaginationBarTest, WhileBusyNoButtonReactsButPagesKeepTheirLooks)
{
    PaginationBar *pages = bar(2, 3);
    pages->setBusy(true);
    QCoreApplication::processEvents();
    QSignalSpy wanted(pages, &PaginationBar::pageChangeRequested);
    EXPECT_FALSE(button(pages, QStringLiteral("pageNext"))->isEnabled());
    EXPECT_FALSE(button(pages, QStringLiteral("pagePrevious"))->isEnabled());
    QPushButton *page3 = button(pages, QStringLiteral("page3"));
    EXPECT_TRUE(page3->isEnabled());
    QTest::mouseClick(page3, Qt::LeftButton);
    EXPECT_EQ(wanted.count(), 0);
}

TEST_F(PaginationBarTest, StepLabelsShowOnlyOnWideWindows)
{
    PaginationBar *pages = bar(2, 3);
    EXPECT_FALSE(button(pages, QStringLiteral("pageNext"))->text().isEmpty());
    _window.resizeTo(500);
    EXPECT_TRUE(button(pages, QStringLiteral("pageNext"))->text().isEmpty());
}

} // namespace
} // namespace corvanta::test
