/*
 * Checks when a search field reports its text: after a pause in typing, at once on Enter or on
 * clearing, and no more once it is deleted. The fixture builds the field in a window with a short
 * debounce, and its helpers reach the inner input and clear button by object name. The tests drive
 * those with simulated keys and clicks, count the changed signals, and wait out the debounce to
 * catch a report too many.
 */
#include "core/widgets/search_field.h"

#include "core/i18n/translator.h"
#include "core/keyboard/page_actions.h"

#include "support/await.h"
#include "support/qt_printers.h"
#include "widget_window.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace corvanta::test {
namespace {

using namespace std::chrono_literals;

class SearchFieldTest : public ::testing::Test
{
protected:
    // Well under the 1000 ms for which the typing test waits for the signal.
    static constexpr std::chrono::milliseconds kDebounce = 80ms;

    SearchField *makeField(std::optional<QString> initial = std::nullopt)
    {
        auto *field =
            new SearchField(_translator, {initial, QStringLiteral("Search"), kDebounce, 44});
        _window.add(field);
        return field;
    }

    static QLineEdit *input(SearchField *field)
    {
        return field->findChild<QLineEdit *>(QStringLiteral("searchInput"));
    }
    static QToolButton *clear(SearchField *field)
    {
        return field->findChild<QToolButton *>(QStringLiteral("searchClear"));
    }

    Translator _translator;
    // Declared after the translator, so the window is destroyed first, while the translator given
    // to the fields still exists.
    WidgetWindow _window{{600, 200}};
};

TEST_F(SearchFieldTest, QuickTypingIsReportedOnceWithEveryCharacterAfterThePause)
{
    SearchField *field = makeField();
    QSignalSpy changed(field, &SearchField::changed);
    input(field)->setFocus();
    QTest::keyClicks(input(field), QStringLiteral("abc"));
    EXPECT_EQ(changed.count(), 0);
    ASSERT_TRUE(changed.wait(1000));
    // wait() returns at the first signal. A second report, say one for each key, would only show
    // after another full pause.
    waitOutTimersOf(kDebounce);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("abc"));
}

TEST_F(SearchFieldTest, EnterReportsAtOnceAndDropsThePendingReport)
{
    SearchField *field = makeField();
    QSignalSpy changed(field, &SearchField::changed);
    QTest::keyClicks(input(field), QStringLiteral("tea"));
    QTest::keyClick(input(field), Qt::Key_Return);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("tea"));
    // Typing had started a pause of its own; had Enter left it running, "tea" would be reported a
    // second time here.
    waitOutTimersOf(kDebounce);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SearchFieldTest, ClearingReportsAnEmptyTextAtOnceAndHidesTheButton)
{
    SearchField *field = makeField();
    EXPECT_TRUE(clear(field)->isHidden()) << "no clear button on an empty field";
    QSignalSpy changed(field, &SearchField::changed);
    QTest::keyClicks(input(field), QStringLiteral("milk"));
    ASSERT_FALSE(clear(field)->isHidden());
    QTest::mouseClick(clear(field), Qt::LeftButton);
    // The one report comes from the click: "milk" was still waiting for its pause to end.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toString(), QString());
    EXPECT_TRUE(clear(field)->isHidden());
    waitOutTimersOf(kDebounce);
    EXPECT_EQ(changed.count(), 1) << "the old text must not follow";
}

TEST_F(SearchFieldTest, KeepsItsInitialTextAndShowsTheClearButtonForIt)
{
    SearchField *field = makeField(QStringLiteral("rice"));
    EXPECT_EQ(field->text(), QStringLiteral("rice"));
    EXPECT_FALSE(clear(field)->isHidden());
}

TEST_F(SearchFieldTest, TheSearchKeyFocusesTheFieldAndItLooksFocused)
{
    SearchField *field = makeField();
    EXPECT_FALSE(field->property("focused").toBool());
    // The field offers the page's search action itself: the shell runs it on "/".
    ASSERT_TRUE(PageActions::run(PageActionKind::search));
    // Lets posted events arrive before the focus and the property are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(input(field)->hasFocus());
    EXPECT_TRUE(field->property("focused").toBool());
}

TEST_F(SearchFieldTest, ClosingThePageWithinThePauseDropsTheReport)
{
    SearchField *field = makeField();
    int reports = 0;
    QObject::connect(field, &SearchField::changed, [&reports] { ++reports; });
    QTest::keyClicks(input(field), QStringLiteral("x"));
    // Deleted before the pause ends, with the report still pending. A widget leaves its parent
    // when destroyed, so the window does not delete it again.
    delete field;
    waitOutTimersOf(kDebounce);
    EXPECT_EQ(reports, 0);
}

} // namespace
} // namespace corvanta::test
