/*
 * Checks which buttons a pagination bar shows for a current page and a total, and which page each
 * one asks for when clicked. A test hands the bar its state with setPages() and setBusy(), lets
 * the event loop run, and finds the buttons by object name, such as page5 or pageNext. The bar
 * answers a click with pageChangeRequested and stays on its page until setPages() is called again,
 * so the tests watch that signal.
 */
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
    // Adds a further bar to the same window on every call. Events are processed before it is
    // returned, so work the bar has queued is done when a test looks at it.
    PaginationBar *bar(int current, int total)
    {
        auto *pages = _window.add(new PaginationBar(_translator));
        pages->setPages(current, total);
        QCoreApplication::processEvents();
        return pages;
    }

    // Null means that no such button is on show, which tests also use to prove that a page is left
    // out. isHidden() looks at the button's own state, so the answer does not depend on whether
    // its parents are visible.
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
    // With a single page the buttons are not just hidden, they do not exist.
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
    // Page 9 of 5 lies past the end: there is a way back but none forward.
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
    // No events run between placing the bar and giving it pages, so anything queued by the two
    // steps meets in one pass of the event loop. If both had left a set of buttons, page5 would be
    // counted twice.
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
    // Asks for 4 and not 5 although the click before asked for 6: a request does not move the bar.
    QTest::mouseClick(button(pages, QStringLiteral("pagePrevious")), Qt::LeftButton);
    QTest::mouseClick(button(pages, QStringLiteral("page5")), Qt::LeftButton);
    QTest::mouseClick(button(pages, QStringLiteral("page10")), Qt::LeftButton);
    ASSERT_EQ(wanted.count(), 4);
    EXPECT_EQ(wanted[0][0].toInt(), 6);
    EXPECT_EQ(wanted[1][0].toInt(), 4);
    EXPECT_EQ(wanted[2][0].toInt(), 5);
    EXPECT_EQ(wanted[3][0].toInt(), 10);
    // Page 5 of 10 shows 1, a gap, 4, 5, 6, a gap and 10.
    EXPECT_EQ(button(pages, QStringLiteral("page3")), nullptr) << "page 3 hides behind a gap";
}

TEST_F(PaginationBarTest, APageOutsideTheRangeHighlightsNoButton)
{
    // Only the buttons for 1 and 5 stand for pages here, and neither is the current one.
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
    // The page buttons stay enabled to keep their looks, so the bar itself has to drop their
    // clicks. The step buttons are really disabled.
    EXPECT_TRUE(page3->isEnabled());
    QTest::mouseClick(page3, Qt::LeftButton);
    EXPECT_EQ(wanted.count(), 0);
}

TEST_F(PaginationBarTest, ControlsKeptAcrossChangesStillAskForTheirOwnPage)
{
    // Each step follows the one before on the same bar, whose unchanged buttons stay.
    struct Step
    {
        int current;
        int total;
        bool busy;
        bool previous;
        bool next;
        // A page button to click, and the page it asks for.
        QString page;
    };
    // The order counts, as each row tests the change from the one before: the last page moves from
    // 10 to 12, the current page moves on, and busy goes on and off again. A kept button that
    // still held its old target would ask for the wrong page.
    const Step steps[] = {{1, 10, false, false, true, QStringLiteral("page10")},
                          {1, 12, false, false, true, QStringLiteral("page12")},
                          {2, 12, false, true, true, QStringLiteral("page3")},
                          {2, 12, true, false, false, QString()},
                          {2, 12, false, true, true, QStringLiteral("page12")},
                          {12, 12, false, true, false, QStringLiteral("page11")}};
    PaginationBar *pages = bar(1, 10);
    for (const Step &step : steps) {
        SCOPED_TRACE(testing::Message()
                     << step.current << " of " << step.total << (step.busy ? " busy" : ""));
        pages->setPages(step.current, step.total);
        pages->setBusy(step.busy);
        QCoreApplication::processEvents();
        QPushButton *previous = button(pages, QStringLiteral("pagePrevious"));
        QPushButton *next = button(pages, QStringLiteral("pageNext"));
        ASSERT_TRUE(previous && next);
        EXPECT_EQ(previous->isEnabled(), step.previous);
        EXPECT_EQ(next->isEnabled(), step.next);
        // A new spy for each step, so clicks from earlier steps are not in its list.
        QSignalSpy wanted(pages, &PaginationBar::pageChangeRequested);
        // Both are clicked even when disabled, and then must add nothing to the list.
        QTest::mouseClick(previous, Qt::LeftButton);
        QTest::mouseClick(next, Qt::LeftButton);
        QList<int> expected;
        if (step.previous)
            expected.append(step.current - 1);
        if (step.next)
            expected.append(step.current + 1);
        if (!step.page.isEmpty()) {
            QPushButton *page = button(pages, step.page);
            ASSERT_NE(page, nullptr);
            QTest::mouseClick(page, Qt::LeftButton);
            // Cuts off the four letters of "page", so page12 gives 12.
            expected.append(step.page.mid(4).toInt());
        }
        QList<int> asked;
        for (const QList<QVariant> &signal : std::as_const(wanted))
            asked.append(signal.at(0).toInt());
        EXPECT_EQ(asked, expected);
        int current = 0;
        // Replaced buttons may still be children at this point, so hidden ones are not counted.
        // Exactly one shown button must carry the mark.
        for (QPushButton *shown : pages->findChildren<QPushButton *>())
            current += !shown->isHidden() && shown->property("pageCurrent").toBool();
        EXPECT_EQ(current, 1);
        EXPECT_NE(button(pages, QStringLiteral("page%1").arg(step.current)), nullptr);
    }
}

TEST_F(PaginationBarTest, StepLabelsShowOnlyOnWideWindows)
{
    PaginationBar *pages = bar(2, 3);
    EXPECT_FALSE(button(pages, QStringLiteral("pageNext"))->text().isEmpty());
    // The same bar has to drop its label on the resize alone, without another setPages(). The
    // button itself stays, as it is still found.
    _window.resizeTo(500);
    EXPECT_TRUE(button(pages, QStringLiteral("pageNext"))->text().isEmpty());
}

} // namespace
} // namespace corvanta::test
