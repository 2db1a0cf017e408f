/*
 * Checks that a registry placed on a frame finds dirty forms inside it, and that leaving asks for
 * confirmation only when there is one. A guard ties a test function to a form, and the registry
 * runs these functions on demand until one reports unsaved changes. The confirmation tests set the
 * dialog's answer beforehand and await the decision.
 */
#include "core/widgets/dirty_form_guard.h"

#include "core/widgets/confirmation_dialog.h"

#include "support/await.h"
#include "support/qt_printers.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// Members are destroyed in reverse order, so the registry goes before the frame and the forms that
// are its children.
struct Shell
{
    Shell() { registry.placeOn(&frame); }
    QWidget frame;
    DirtyFormRegistry registry;
};

} // namespace

TEST(DirtyFormGuard, AsksTheFormsOnThePageThroughTheirCurrentTest)
{
    Shell shell;
    int asked = 0;
    bool dirty = false;
    auto *form = new QWidget(&shell.frame);
    auto *guard = new DirtyFormGuard(form, [&] {
        ++asked;
        return dirty;
    });
    EXPECT_FALSE(shell.registry.hasDirtyForm());
    dirty = true;
    EXPECT_TRUE(shell.registry.hasDirtyForm());

    // A second dirty form is never asked once the first answered.
    bool secondAsked = false;
    // The lambda assigns rather than compares: being asked sets the flag and also reports the form
    // as dirty.
    new DirtyFormGuard(new QWidget(&shell.frame), [&] { return secondAsked = true; });
    asked = 0;
    EXPECT_TRUE(shell.registry.hasDirtyForm());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(secondAsked);

    guard->setTest([] { return false; });
    EXPECT_TRUE(shell.registry.hasDirtyForm()) << "now the second form answers";
    EXPECT_TRUE(secondAsked);
}

TEST(DirtyFormGuard, FormsThatLeftOrNeverEnteredAreNotAsked)
{
    Shell shell;
    auto *form = new QWidget(&shell.frame);
    new DirtyFormGuard(form, [] { return true; });
    // The frame is never shown, so the form counts although isVisible() would be false. What takes
    // it out below is the explicit hide().
    EXPECT_TRUE(shell.registry.hasDirtyForm());
    // A page that was left is hidden at once and deleted later.
    form->hide();
    EXPECT_FALSE(shell.registry.hasDirtyForm());
    delete form;
    EXPECT_FALSE(shell.registry.hasDirtyForm());

    // Built apart and placed in the page afterwards, as pages are.
    auto *later = new QWidget;
    new DirtyFormGuard(later, [] { return true; });
    later->setParent(&shell.frame);
    EXPECT_TRUE(shell.registry.hasDirtyForm());
    later->setParent(nullptr);
    EXPECT_FALSE(shell.registry.hasDirtyForm());
    delete later;
}

TEST(DirtyFormGuard, ConfirmLeaveAsksOnlyForADirtyForm)
{
    QWidget outside;
    new DirtyFormGuard(&outside, [] { return true; });
    EXPECT_TRUE(test::await(confirmLeaveDirtyForm(&outside))) << "no scope: leave";

    Shell shell;
    bool dirty = false;
    auto *form = new QWidget(&shell.frame);
    new DirtyFormGuard(form, [&] { return dirty; });
    EXPECT_TRUE(test::await(confirmLeaveDirtyForm(form)));
    EXPECT_FALSE(ConfirmationDialog::takeNextAnswer().has_value()) << "nothing was asked";

    dirty = true;
    // The answer is set before the call, so the dialog does not wait for a click.
    ConfirmationDialog::setNextAnswer(false);
    EXPECT_FALSE(test::await(confirmLeaveDirtyForm(form))) << "keep editing";
    ConfirmationDialog::setNextAnswer(true);
    EXPECT_TRUE(test::await(confirmLeaveDirtyForm(form))) << "discard";
}
