/*
 * Opens confirmation dialogs over a real window, drives them with simulated clicks and keys, and
 * checks the yes or no that comes back. Showing a dialog returns a coroutine task at once; a test
 * finds the dialog among the window's children, acts on it, and then awaits the task through
 * answerOf(), which also clears the closed dialog away. The order matters: awaiting before
 * something closes the dialog would leave nobody to close it. Where a confirmation starts an
 * action, SlowAction plays that action and counts how often it started and finished.
 */
#include "core/widgets/confirmation_dialog.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/eliding_button.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"

#include "support/app_theme_setup.h"
#include "support/await.h"
#include "support/checked_picture.h"
#include "support/qt_printers.h"
#include "support/test_output.h"

#include <QApplication>
#include <QCoroTimer>
#include <QFrame>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace std::chrono_literals;

namespace {

// An action that takes a moment and may fail.
struct SlowAction
{
    // The two counters sit on either side of the wait, so a test can tell a started action from a
    // finished one: a run that fails raises runs but not completed. The exception passes through
    // the task to whoever awaits it.
    QCoro::Task<void> run()
    {
        ++runs;
        co_await QCoro::sleepFor(100ms);
        if (fail)
            throw std::runtime_error("the backend refused");
        ++completed;
    }
    // The callback keeps a pointer to this object, so the object must outlive the dialog's task.
    // The tests ensure that by declaring it before the task.
    std::function<QCoro::Task<void>()> asCallback()
    {
        return [this] { return run(); };
    }

    int runs = 0;
    int completed = 0;
    bool fail = false;
};

// The members are public because the table of dismissals calls them through a reference to this
// class. A test body belongs to a derived class, and protected members could not be reached that
// way.
class ConfirmationDialogTest : public ::testing::Test
{
public:
    // The window has to be shown, because a child of a hidden window never counts as visible and
    // the isVisible() checks would fail.
    ConfirmationDialogTest()
    {
        test::installAppTheme();
        translator.attachTo(&window);
        window.resize(800, 600);
        window.show();
    }

    // The sample question for most tests. Each call returns a fresh object, so a test can change
    // its copy without affecting the others.
    static ConfirmationOptions deleteProduct()
    {
        ConfirmationOptions options;
        options.title = QStringLiteral("Delete product?");
        options.message = QStringLiteral("Rice 5 kg will be removed from the catalogue.");
        options.confirmText = QStringLiteral("Delete");
        options.variant = ConfirmationVariant::destructive;
        return options;
    }

    // Looks the dialog up each time instead of storing it, so it gives null once the dialog has
    // been deleted. button() goes through it without a check and may be used only while a dialog
    // is open.
    ConfirmationDialog *dialog() const { return window.findChild<ConfirmationDialog *>(); }
    ElidingButton *button(const char *name) const
    {
        return dialog()->findChild<ElidingButton *>(QString::fromLatin1(name));
    }
    void clickVeil()
    {
        // The point is in the corner of the sheet, away from the panel in this 800 by 600 window.
        QTest::mouseClick(window.findChild<ModalSheet *>(), Qt::LeftButton, {}, QPoint(5, 5));
    }

    // The dialog's answer, once the dialog is gone.
    static bool answerOf(QCoro::Task<bool> task)
    {
        const bool answer = test::await(std::move(task));
        // Objects released with deleteLater() normally wait for an event loop, and none runs
        // between the steps of a test. Forcing their deletion here keeps dialog() from finding the
        // old dialog when the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return answer;
    }

    Translator translator;
    QWidget window;
};

TEST_F(ConfirmationDialogTest, EveryWayOfDismissingAnswersFalse)
{
    const struct
    {
        const char *way;
        std::function<void(ConfirmationDialogTest &)> act;
    } ways[] = {
        {"cancel",
         [](auto &t) { QTest::mouseClick(t.button("confirmationCancel"), Qt::LeftButton); }},
        {"click outside", [](auto &t) { t.clickVeil(); }},
        {"escape", [](auto &t) { QTest::keyClick(t.dialog(), Qt::Key_Escape); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        QCoro::Task<bool> answer = showConfirmationDialog(&window, deleteProduct());
        // No events are processed between the call and this check, so the dialog must be up by the
        // time the task is returned. A fatal check is used because the next step would dereference
        // a missing dialog.
        ASSERT_TRUE(dialog() && dialog()->isVisible());
        way.act(*this);
        EXPECT_FALSE(answerOf(std::move(answer)));
        EXPECT_EQ(dialog(), nullptr);
    }
}

TEST_F(ConfirmationDialogTest, ConfirmWithoutActionAnswersTrue)
{
    QCoro::Task<bool> answer = showConfirmationDialog(&window, deleteProduct());
    // A click inside the panel is no click outside.
    QTest::mouseClick(dialog()->findChild<QLabel *>(QStringLiteral("confirmationMessage")),
                      Qt::LeftButton);
    EXPECT_TRUE(dialog()->isVisible());
    QTest::mouseClick(button("confirmationConfirm"), Qt::LeftButton);
    EXPECT_TRUE(answerOf(std::move(answer)));
}

TEST_F(ConfirmationDialogTest, LabelsAreCapitalisedAndIconsTakeTheVariantsAccent)
{
    // Separates what comes from the variant and what the caller can replace. Without an icon the
    // variant supplies one; the third case gives its own icon, yet the accent is still that of the
    // normal variant.
    const struct
    {
        ConfirmationVariant variant;
        std::optional<char16_t> icon;
        std::optional<QString> cancelText;
        char16_t shownIcon;
        QRgb accent;
        const char *cancelLabel;
    } cases[] = {
        {ConfirmationVariant::destructive, std::nullopt, std::nullopt, AppIcons::warningAmber,
         AppColors::error, "CANCEL"},
        {ConfirmationVariant::normal, std::nullopt, QStringLiteral("Keep it"), AppIcons::info,
         AppColors::primary, "KEEP IT"},
        {ConfirmationVariant::normal, AppIcons::storefront, std::nullopt, AppIcons::storefront,
         AppColors::primary, "CANCEL"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.shownIcon));
        ConfirmationOptions options = deleteProduct();
        options.confirmText = QStringLiteral("Delete item");
        options.variant = c.variant;
        options.icon = c.icon;
        options.cancelText = c.cancelText;
        QCoro::Task<bool> answer = showConfirmationDialog(&window, options);
        const auto *icon = dialog()->findChild<IconView *>(QStringLiteral("confirmationIcon"));
        EXPECT_EQ(icon->glyph(), c.shownIcon);
        EXPECT_EQ(icon->colour().rgb(), c.accent);
        EXPECT_EQ(button("confirmationConfirm")->text(), "DELETE ITEM");
        EXPECT_EQ(button("confirmationCancel")->text(), c.cancelLabel);
        dialog()->reject();
        EXPECT_FALSE(answerOf(std::move(answer)));
    }
}

TEST_F(ConfirmationDialogTest, LongConfirmLabelIsCutWithAnEllipsis)
{
    // The label is far too long for the panel, so the button must end in an ellipsis, U+2026, and
    // offer the whole text in capitals as its tool tip. The width check makes sure the panel has
    // not simply grown to fit.
    ConfirmationOptions options = deleteProduct();
    options.confirmText = QStringLiteral("Delete every product of this supplier for good");
    QCoro::Task<bool> answer = showConfirmationDialog(&window, options);
    ElidingButton *confirm = button("confirmationConfirm");
    EXPECT_TRUE(confirm->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(confirm->toolTip(), options.confirmText.toUpper());
    EXPECT_LE(dialog()->panel()->width(), ConfirmationDialog::kMaximumWidth);
    dialog()->reject();
    EXPECT_FALSE(answerOf(std::move(answer)));
}

TEST_F(ConfirmationDialogTest, ActionRunsWhileTheDialogHoldsAndClosesItWhenDone)
{
    SlowAction action;
    ConfirmationOptions options = deleteProduct();
    options.onConfirm = action.asCallback();
    QCoro::Task<bool> answer = showConfirmationDialog(&window, options);
    // The action starts inside this click and stops at its 100 ms wait, so the dialog is already
    // busy when the click returns.
    QTest::mouseClick(button("confirmationConfirm"), Qt::LeftButton);

    EXPECT_TRUE(dialog()->isBusy());
    EXPECT_FALSE(button("confirmationCancel")->isEnabled());
    EXPECT_FALSE(button("confirmationConfirm")->isEnabled());
    // Both ways of dismissing are tried while the action runs, and neither may close the dialog or
    // settle the answer.
    clickVeil();
    QTest::keyClick(dialog(), Qt::Key_Escape);
    test::saveCheckedPicture(*dialog(), QStringLiteral("confirmation_busy_en.png"));
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_FALSE(answer.isReady());

    // Awaiting lets the timer of the action fire. The action then completes, and the dialog closes
    // with true without another click.
    EXPECT_TRUE(answerOf(std::move(answer)));
    EXPECT_EQ(action.runs, 1);
    EXPECT_EQ(action.completed, 1);
}

TEST_F(ConfirmationDialogTest, FailedActionLeavesTheDialogOpenForAnotherTry)
{
    SlowAction action;
    action.fail = true;
    ConfirmationOptions options = deleteProduct();
    options.onConfirm = action.asCallback();
    QCoro::Task<bool> answer = showConfirmationDialog(&window, options);

    QTest::mouseClick(button("confirmationConfirm"), Qt::LeftButton);
    // The limit of 2000 ms is far above the 100 ms the action takes. The dialog must leave its
    // busy state although the action threw, or it could neither be retried nor cancelled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog()->isBusy(); }, 2000));
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_TRUE(button("confirmationConfirm")->isEnabled());

    QTest::mouseClick(button("confirmationConfirm"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog()->isBusy(); }, 2000));
    // Two runs prove that the second click really started the action again.
    EXPECT_EQ(action.runs, 2);

    QTest::mouseClick(button("confirmationCancel"), Qt::LeftButton);
    EXPECT_FALSE(answerOf(std::move(answer)));
}

// Covers both answers of the ready-made question: "keep editing" is the cancel side and gives
// false, "discard" is the confirm side and gives true.
TEST_F(ConfirmationDialogTest, DiscardChangesAnswersTrueOnlyWhenConfirmed)
{
    QCoro::Task<bool> kept = showDiscardChangesDialog(&window);
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("confirmationTitle"))->text(),
              "Discard changes?");
    EXPECT_EQ(button("confirmationCancel")->text(), "KEEP EDITING");
    EXPECT_EQ(dialog()->findChild<IconView *>(QStringLiteral("confirmationIcon"))->glyph(),
              AppIcons::editOff);
    test::saveCheckedPicture(*dialog(), QStringLiteral("discard_changes_en.png"));
    QTest::mouseClick(button("confirmationCancel"), Qt::LeftButton);
    EXPECT_FALSE(answerOf(std::move(kept)));

    QCoro::Task<bool> discarded = showDiscardChangesDialog(&window);
    EXPECT_EQ(button("confirmationConfirm")->text(), "DISCARD");
    QTest::mouseClick(button("confirmationConfirm"), Qt::LeftButton);
    EXPECT_TRUE(answerOf(std::move(discarded)));
}

TEST_F(ConfirmationDialogTest, ArabicDialogReadsRightToLeft)
{
    const Translator arabic("ar");
    arabic.attachTo(&window);
    // This setting belongs to the whole application and is therefore put back at the end. The
    // checks in between are non-fatal, so a failed one still reaches that last line.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ConfirmationOptions options;
    options.title = QString::fromUtf8("حذف المنتج؟");
    options.message = QString::fromUtf8("سيُحذف «أرز 5 كغ» من الكتالوج.");
    options.confirmText = QString::fromUtf8("حذف");
    options.variant = ConfirmationVariant::destructive;
    QCoro::Task<bool> answer = showConfirmationDialog(&window, options);
    EXPECT_EQ(button("confirmationCancel")->text(), QString::fromUtf8("إلغاء"));
    // Mirrored, the confirm button lies to the left of the cancel button.
    EXPECT_LT(button("confirmationConfirm")->x(), button("confirmationCancel")->x());
    test::saveCheckedPicture(*dialog(), QStringLiteral("confirmation_ar.png"));
    dialog()->reject();
    EXPECT_FALSE(answerOf(std::move(answer)));
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(ConfirmationDialogTest, NextAnswerSkipsTheDialogAndStillRunsTheAction)
{
    SlowAction action;
    ConfirmationOptions options = deleteProduct();
    options.onConfirm = action.asCallback();

    // A prepared answer serves one call, so it is set again before each. With true the action
    // still runs and a failure turns the answer into false; with false the action is not started,
    // which is why the total stays at two runs.
    ConfirmationDialog::setNextAnswer(true);
    EXPECT_TRUE(answerOf(showConfirmationDialog(&window, options)));
    EXPECT_EQ(action.completed, 1);

    action.fail = true;
    ConfirmationDialog::setNextAnswer(true);
    EXPECT_FALSE(answerOf(showConfirmationDialog(&window, options)));

    ConfirmationDialog::setNextAnswer(false);
    EXPECT_FALSE(answerOf(showConfirmationDialog(&window, options)));
    EXPECT_EQ(action.runs, 2);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(ConfirmationDialogTest, ClosingTheWindowAnswersFalse)
{
    // Made on the heap so that it can be deleted while its dialog is still open. The task is
    // awaited only afterwards and must still finish, with false, although the window and the
    // dialog are gone.
    auto *owner = new QWidget;
    owner->resize(400, 400);
    owner->show();
    QCoro::Task<bool> answer = showConfirmationDialog(owner, deleteProduct());
    delete owner;
    EXPECT_FALSE(answerOf(std::move(answer)));
}

} // namespace
