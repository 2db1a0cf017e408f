/*
 * Shows message bars over a window and checks their place, their replacement, how long they stay
 * and their mirrored layout. A bar asked for from a dialog becomes a child of the window, which
 * holds one bar at a time, while another window can show its own. Closed bars are deleted later
 * through the event queue, so the tests flush deferred deletes before they expect a QPointer to be
 * null.
 */
#include "core/widgets/app_snack_bar.h"

#include "core/i18n/translator.h"
#include "core/widgets/modal_sheet.h"

#include "support/app_theme_setup.h"
#include "support/checked_picture.h"
#include "support/qt_printers.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

class AppSnackBarTest : public ::testing::Test
{
protected:
    AppSnackBarTest()
    {
        test::installAppTheme();
        translator.attachTo(window.get());
        window->resize(800, 600);
        window->show();
    }

    AppSnackBar *shown() const { return AppSnackBar::shownOver(window.get()); }

    Translator translator;
    // Declared after the translator, so the window is destroyed first and the translator attached
    // to it is still alive at that moment.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
};

// One bar at a time at the foot of the window, centred and at most 560 wide, above its dialogs.
TEST_F(AppSnackBarTest, FloatsAtTheFootOfTheWindowAboveItsDialogs)
{
    auto *sheet = new ModalSheet(window.get(), ModalSheet::Options{0, 400});
    sheet->setBody(new QLabel(QStringLiteral("a dialog")));
    sheet->open();
    QPointer<AppSnackBar> first = AppSnackBar::showOver(sheet, QStringLiteral("Printer saved"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentWidget(), window.get());
    EXPECT_EQ(first->width(), AppSnackBar::kMaxWidth);
    EXPECT_EQ(first->geometry().center().x(), window->rect().center().x());
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge that
    // stands kMargin above the window's foot at 600.
    EXPECT_EQ(first->geometry().bottom() + 1, 600 - AppSnackBar::kMargin);
    // childAt() gives the deepest visible child at the point, which may be a widget inside the
    // bar, so an ancestor check goes with the direct comparison. A dialog lying on top would be
    // returned instead.
    QWidget *underTap = window->childAt(first->geometry().topLeft() + QPoint(20, 10));
    EXPECT_TRUE(underTap == first || first->isAncestorOf(underTap)) << "over the dialog's veil";

    QPointer<AppSnackBar> second =
        AppSnackBar::showOver(window.get(), QStringLiteral("Test sent to Counter"));
    // Runs the pending deletes now; without this the QPointer could still hold the replaced bar.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "a newer bar replaces the one shown";
    EXPECT_EQ(shown(), second.data());

    window->resize(300, 500);
    QCoreApplication::processEvents();
    // Below the maximum width the bar fills the window less a margin on both sides. Its height is
    // taken from the bar itself, so only the position and the width are tested here.
    EXPECT_EQ(second->geometry(),
              QRect(AppSnackBar::kMargin, 500 - AppSnackBar::kMargin - second->height(),
                    300 - 2 * AppSnackBar::kMargin, second->height()));
    EXPECT_EQ(AppSnackBar::showOver(nullptr, QStringLiteral("nowhere")), nullptr);
    delete sheet;
}

// A plain bar leaves by itself; a persistent one stays until closed, and its action runs once.
TEST_F(AppSnackBarTest, APersistentBarStaysUntilClosedOrItsActionRuns)
{
    int runs = 0;
    SnackBarOptions options{SnackBarTone::error, true};
    options.action = SnackBarAction{QStringLiteral("Print with system dialog"), [&] { ++runs; }};
    QPointer<AppSnackBar> failure =
        AppSnackBar::showOver(window.get(), QStringLiteral("The printer did not answer"), options);
    auto *close = failure->findChild<QToolButton *>(QStringLiteral("snackBarClose"));
    // The button is dereferenced on the next line and clicked later, so the test must stop if it
    // is missing.
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Close"));
    test::saveCheckedPicture(*window, QStringLiteral("snack_bar_failure.png"));

    // A plain bar over another window, shown after the persistent one, leaves first.
    QWidget other;
    other.resize(400, 300);
    other.show();
    QPointer<AppSnackBar> brief = AppSnackBar::showOver(&other, QStringLiteral("Saved"));
    EXPECT_FALSE(brief->isPersistent());
    EXPECT_EQ(brief->findChild<QToolButton *>(QStringLiteral("snackBarClose")), nullptr);
    // Waits up to twice the lifetime, so a slow machine does not fail the test; the wait ends as
    // soon as the bar is deleted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return brief.isNull(); }, AppSnackBar::kLifetimeMs * 2));
    // This bar was shown before the brief one, so a lifetime of its own would have run out by now.
    ASSERT_FALSE(failure.isNull());
    EXPECT_TRUE(failure->isVisible());

    QTest::mouseClick(close, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(failure.isNull());
    // Closing the bar must not count as choosing its action.
    EXPECT_EQ(runs, 0);

    failure =
        AppSnackBar::showOver(window.get(), QStringLiteral("The printer did not answer"), options);
    auto *action = failure->findChild<QPushButton *>(QStringLiteral("snackBarAction"));
    QTest::mouseClick(action, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    // The bar no longer counts as shown right after its action, without the test flushing deferred
    // deletes first.
    EXPECT_EQ(shown(), nullptr);
}

// In Arabic the message reads from the right and the action stands at the left end.
TEST_F(AppSnackBarTest, ReadsRightToLeftInArabic)
{
    // The language and the direction are set before the bar is made, because tr() hands over
    // finished text that a later change of language would not touch.
    translator.setLanguage(QStringLiteral("ar"));
    window->setLayoutDirection(Qt::RightToLeft);
    SnackBarOptions options{SnackBarTone::error, true};
    options.action =
        SnackBarAction{translator.tr(QStringLiteral("printers.useSystemDialog")), [] {}};
    AppSnackBar *bar = AppSnackBar::showOver(
        window.get(), translator.tr(QStringLiteral("printers.err.connectFailed")), options);
    auto *message = bar->findChild<QLabel *>(QStringLiteral("snackBarMessage"));
    auto *action = bar->findChild<QPushButton *>(QStringLiteral("snackBarAction"));
    EXPECT_GT(message->x(), action->x());
    test::saveCheckedPicture(*window, QStringLiteral("snack_bar_ar.png"));
}

} // namespace
