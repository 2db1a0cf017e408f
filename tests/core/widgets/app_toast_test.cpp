/*
 * Sends toasts to a window and reads the visible cards back from the shared stack, top to bottom,
 * to check order, replacement by id, lifetime, closing and layout. The stack keeps four cards with
 * the newest on top and follows the window it is in. Cards leave on real timers, so the lifetime
 * test truly waits. The other tests read the stack straight after their calls.
 */
#include "core/widgets/app_toast.h"

#include "core/i18n/translator.h"
#include "core/widgets/toast_stack.h"

#include "support/app_theme_setup.h"
#include "support/layout_check.h"
#include "support/qt_printers.h"
#include "support/test_output.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

using namespace corvanta;
using corvanta::test::layoutFaults;

namespace {

// Gives each test its own shown window of 800 by 600 with the theme and the translator in place.
// The window is held by a pointer so that a test can replace it with a new one.
class AppToastTest : public ::testing::Test
{
protected:
    AppToastTest()
    {
        test::installAppTheme();
        translator.attachTo(window.get());
        window->resize(800, 600);
        window->show();
    }

    // The cards on screen, top to bottom.
    QList<ToastCard *> cards() const
    {
        QList<ToastCard *> shown;
        // The stack is asked for on each call and may be null; a missing or hidden stack counts as
        // having no cards.
        if (ToastStack *stack = AppToast::stack(); stack && stack->isVisible()) {
            for (ToastCard *card : stack->findChildren<ToastCard *>()) {
                if (card->isVisible())
                    shown.append(card);
            }
        }
        // findChildren() follows the order of the child objects, not of the screen, so the cards
        // are sorted by their vertical position.
        std::sort(shown.begin(), shown.end(),
                  [](ToastCard *a, ToastCard *b) { return a->y() < b->y(); });
        return shown;
    }

    // Keeps the order of cards(), so the first text belongs to the topmost card.
    QStringList messages() const
    {
        QStringList texts;
        for (ToastCard *card : cards())
            texts.append(card->findChild<QLabel *>(QStringLiteral("toastMessage"))->text());
        return texts;
    }

    // Returns false if a card with this text still shows at the timeout. With several such cards,
    // all of them must have gone.
    bool waitUntilGone(const QString &message, int timeoutMs)
    {
        return QTest::qWaitFor([&] { return !messages().contains(message); }, timeoutMs);
    }

    Translator translator;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
};

TEST_F(AppToastTest, KeepsTheFourNewestWithTheNewestOnTop)
{
    // Five toasts exceed the limit of four, so "one", the oldest, is pushed out.
    for (const char *message : {"one", "two", "three", "four", "five"})
        AppToast::info(window.get(), QString::fromLatin1(message));
    EXPECT_EQ(messages(), (QStringList{"five", "four", "three", "two"}));

    // Toasts without an id are not merged even when their text is equal: both are added and push
    // out "three" and "two".
    AppToast::success(window.get(), QStringLiteral("same"));
    AppToast::success(window.get(), QStringLiteral("same"));
    EXPECT_EQ(messages(), (QStringList{"same", "same", "five", "four"}));
    // QRect::right() is the last column inside the rectangle, hence the extra 1 taken from the
    // window's width.
    EXPECT_EQ(AppToast::stack()->geometry().topRight(),
              QPoint(800 - ToastStack::kMargin - 1, ToastStack::kMargin));
}

TEST_F(AppToastTest, SameIdReplacesTheOlderToastAndStartsAFullLifetime)
{
    AppToast::success(window.get(), QStringLiteral("first sale"), {.id = QStringLiteral("pos")});
    AppToast::error(window.get(), QStringLiteral("line cap"), QStringLiteral("line-cap"));
    // Shown just after "first sale", so its disappearance tells when the timer of the replaced
    // toast would have run out.
    AppToast::info(window.get(), QStringLiteral("no id"));
    // The older toasts' age is what the test is about, and the cards read no clock.
    QTest::qWait(1500);

    // Started before the toast is sent, so the elapsed time covers its whole life.
    QElapsedTimer replaced;
    replaced.start();
    AppToast::error(window.get(), QStringLiteral("second sale"), QStringLiteral("pos"));
    // The replacement goes to the top as a new toast and does not take the place of the old card
    // at the bottom.
    EXPECT_EQ(messages(), (QStringList{"second sale", "no id", "line cap"}));

    ASSERT_TRUE(waitUntilGone(QStringLiteral("no id"), ToastCard::kLifetimeMs));
    EXPECT_TRUE(messages().contains(QStringLiteral("second sale")));
    // With 1.5 s waited and 2.5 s left, a lifetime is 4 s and the bound below is 3.6 s. A toast
    // that had inherited the old timer would go after about 2.5 s and fail it.
    ASSERT_TRUE(waitUntilGone(QStringLiteral("second sale"), ToastCard::kLifetimeMs));
    // Qt's timers may fire up to 5 % early; the replaced toast had only 2.5 s left.
    EXPECT_GE(replaced.elapsed(), ToastCard::kLifetimeMs * 9 / 10);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(AppToastTest, CloseButtonRemovesOnlyItsCard)
{
    for (const char *message : {"bottom", "middle", "top"})
        AppToast::info(window.get(), QString::fromLatin1(message));
    const QList<ToastCard *> before = cards();
    // The cards are reached by index below, so any other count must stop the test here.
    ASSERT_EQ(before.size(), 3);

    // The list runs from top to bottom, so index 1 is "middle".
    auto *close = before[1]->findChild<QToolButton *>(QStringLiteral("toastClose"));
    EXPECT_EQ(close->accessibleName(), "Close");
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(messages(), (QStringList{"top", "bottom"}));
    // The others are the same cards, so they keep their own timers.
    EXPECT_EQ(cards(), (QList<ToastCard *>{before[0], before[2]}));
}

TEST_F(AppToastTest, ContextOffScreenIsDroppedAndLaterToastsStillShow)
{
    AppToast::info(window.get(), QStringLiteral("shown"));
    // Remembered while one toast shows. An unchanged number after the next two calls means that
    // the stack took in neither of them.
    const int revision = AppToast::stack()->revision();
    QWidget hidden;
    AppToast::info(&hidden, QStringLiteral("dropped"));
    AppToast::info(nullptr, QStringLiteral("dropped"));
    EXPECT_EQ(AppToast::stack()->revision(), revision);

    // A toast from a dialog joins the main window's stack.
    QDialog dialog(window.get());
    dialog.show();
    AppToast::error(&dialog, QStringLiteral("<b>from a dialog</b>"));
    EXPECT_EQ(messages(), (QStringList{"<b>from a dialog</b>", "shown"}));
    EXPECT_EQ(AppToast::stack()->window(), window.get());
}

TEST_F(AppToastTest, CardsFitNarrowWindows)
{
    // From 420 up a card keeps its 356. Below that it fills the window less 32, so 419 gives 387
    // and 360 gives 328. The rows at 420 and 419 hold the switch in place, where the card gets
    // wider as the window gets narrower.
    const struct
    {
        int windowWidth;
        int cardWidth;
    } cases[] = {{800, 356}, {420, 356}, {419, 387}, {360, 328}};
    AppToast::info(window.get(),
                   QStringLiteral("A message long enough to wrap onto a second line"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.windowWidth);
        // The size is checked without running the event loop in between, so the stack has to
        // follow the resize at once.
        window->resize(c.windowWidth, 600);
        ASSERT_EQ(cards().size(), 1);
        EXPECT_EQ(cards().front()->width(), c.cardWidth);
        EXPECT_EQ(AppToast::stack()->geometry().right(), c.windowWidth - ToastStack::kMargin - 1);
    }
}

TEST_F(AppToastTest, NewWindowGetsTheToastsAfterTheFirstWindowHasClosed)
{
    AppToast::info(window.get(), QStringLiteral("before"));
    // The new window is built before the old one is destroyed, but it is shown and given its toast
    // only afterwards. The old toast must not come along.
    window = std::make_unique<QWidget>();
    window->resize(800, 600);
    window->show();
    AppToast::info(window.get(), QStringLiteral("after"));
    EXPECT_EQ(messages(), (QStringList{"after"}));
}

// In both directions, each card shows all of its text inside the window and mirrors in Arabic.
TEST_F(AppToastTest, CardsShowAllTheirTextAndMirrorRightToLeft)
{
    const struct
    {
        const char *language;
        Qt::LayoutDirection direction;
        const char *info;
        const char *error;
        const char *success;
        const char *description;
    } cases[] = {
        {"en", Qt::LeftToRight, "Syncing 3 sales", "Could not reach the printer", "Sale completed",
         "Receipt 1042 · ৳1,250"},
        {"ar", Qt::RightToLeft, "جارٍ مزامنة 3 مبيعات", "تعذّر الوصول إلى الطابعة", "تمت عملية البيع",
         "الإيصال 1042 · 1,250 ر.س"},
    };
    // The language code only names the row in failures and in the picture's file; the texts come
    // straight from the table and the direction is set on the window.
    for (const auto &c : cases) {
        window = std::make_unique<QWidget>(); // a stack of its own
        window->setProperty("surface", QStringLiteral("page"));
        window->setAttribute(Qt::WA_StyledBackground);
        window->setLayoutDirection(c.direction);
        window->resize(800, 400);
        window->show();
        AppToast::info(window.get(), QString::fromUtf8(c.info));
        AppToast::error(window.get(), QString::fromUtf8(c.error));
        AppToast::success(window.get(), QString::fromUtf8(c.success),
                          {.description = QString::fromUtf8(c.description)});
        // Lets pending layout and paint events run, so that the geometry is final before it is
        // measured.
        QCoreApplication::processEvents();
        EXPECT_EQ(cards().size(), 3) << c.language;
        // Compared with an empty list, not just counted, so that a failure prints the faults
        // found.
        EXPECT_EQ(layoutFaults(*window), QStringList()) << c.language;
        window->grab().save(
            test::outputPath(QStringLiteral("toasts_%1.png").arg(QLatin1String(c.language))));
    }
}

} // namespace
